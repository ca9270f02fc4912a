/*
 * Forwards time-line edits to the sequence behind the handle and returns the handle so that calls
 * chain. Each method holds a shared_ptr for the length of its call, which keeps the sequence alive
 * meanwhile. The sequence's own bool result is dropped, so a refused edit shows only in the log
 * and the chain carries on.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
// Placing a tween in a sequence that is gone is a caller's slip worth a line, not a crash.
void ReportGone() {
    Log::Error("Sequence is none or was killed; nothing placed");
}
}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto s = LockSequence())
        s->Append(tween.Lock());
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = LockSequence())
        s->Join(tween.Lock());
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (auto s = LockSequence())
        s->Insert(time, tween.Lock());
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // The interval also becomes the join point: appended at 3, it makes a following Join start at
    // 3, not after the gap.
    if (auto s = LockSequence())
        s->AppendInterval(seconds);
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (auto s = LockSequence())
        s->PrependInterval(seconds);
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(Tween::Callback fn) {
    if (auto s = LockSequence())
        s->AppendCallback(std::move(fn));
    else
        ReportGone();
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float time, Tween::Callback fn) {
    // A time past the end lengthens the sequence, so a later Append starts there.
    if (auto s = LockSequence())
        s->InsertCallback(time, std::move(fn));
    else
        ReportGone();
    return *this;
}

}  // namespace engine
