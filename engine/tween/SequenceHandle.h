#pragma once

#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a sequence: a TweenHandle with the time-line operations. Placed tweens are driven by the
// sequence from then on.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenHandle(sequence) {}

    // The sequence, or nullptr once it is killed.
    Sequence* GetSequence() const { return static_cast<Sequence*>(Get()); }

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(Tween::Callback fn);
    SequenceHandle& InsertCallback(float time, Tween::Callback fn);

private:
    std::shared_ptr<Sequence> LockSequence() const { return std::static_pointer_cast<Sequence>(Lock()); }
};

}  // namespace engine
