/*
 * Forwards calls to a tween held by weak reference. Each call takes a shared pointer through Lock,
 * which keeps the tween alive while the call and its callbacks run, and does nothing or returns a
 * default when the tween is gone or killed. The From family also needs the tween's value type,
 * which it finds by dynamic_cast.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace engine {

std::shared_ptr<Tween> TweenHandle::Lock() const {
    auto t = tween_.lock();
    // The IsActive test matters because another owner, such as the TweenSystem before it compacts,
    // can still hold a killed tween.
    return t && t->IsActive() ? t : nullptr;
}

Tween* TweenHandle::Get() const {
    // The temporary shared pointer ends here, so the result owns nothing; use Lock when the tween
    // has to outlive calls that may kill it.
    return Lock().get();
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
    if (auto t = Lock()) t->SetEase(ease, overshoot);
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto t = Lock()) t->SetDelay(seconds);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto t = Lock()) t->SetLoops(loops, type);
    return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (auto t = Lock()) t->SetAutoKill(autoKill);
    return *this;
}
TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (auto t = Lock()) t->SetUnscaledTime(unscaled);
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto t = Lock()) t->SetRelative(relative);
    return *this;
}
TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    if (auto t = Lock()) t->SetSpeedBased(speedBased);
    return *this;
}
// Sets only the identity and leaves an existing link as it was, unlike the two overloads below.
TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto t = Lock()) t->SetTarget(target);
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (auto t = Lock()) {
        t->SetTarget(target);
        // A null target also removes the link, since SetLink clears it on nullptr.
        t->SetLink(target);
    }
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const Transform* target) {
    if (auto t = Lock()) {
        // The identity is the transform's own address while the link follows its game object, so
        // target-wide operations have to be given the transform to find this tween.
        t->SetTarget(target);
        t->SetLink(target ? target->gameObject() : nullptr);
    }
    return *this;
}
TweenHandle& TweenHandle::SetLink(const Object* object) {
    if (auto t = Lock()) t->SetLink(object);
    return *this;
}

// Tries the value types in turn, as Tweener<T> has no common From to call through Tween. A new
// value type needs its own branch here, or it ends in the error below along with sequences.
TweenHandle& TweenHandle::From(bool relative) {
    auto t = Lock();
    if (!t) return *this;
    // Every value kind shares the same turn-around.
    if (auto* f = dynamic_cast<Tweener<float>*>(t.get()))
        f->From(relative);
    else if (auto* v2 = dynamic_cast<Tweener<Vector2>*>(t.get()))
        v2->From(relative);
    else if (auto* v3 = dynamic_cast<Tweener<Vector3>*>(t.get()))
        v3->From(relative);
    else if (auto* c = dynamic_cast<Tweener<Color>*>(t.get()))
        c->From(relative);
    else if (auto* q = dynamic_cast<Tweener<Quaternion>*>(t.get()))
        q->From(relative);
    else
        Log::Error("From needs a value tween; ignored");
    return *this;
}

// The cast succeeds only for the exact value type: a float given to a Vector3 tween is logged and
// changes nothing. The template body is visible only in this file, so the FromValue overloads
// below are what make it usable elsewhere.
template <class T>
TweenHandle& TweenHandle::FromTyped(T from, bool relative) {
    auto t = Lock();
    if (!t) return *this;
    if (auto* typed = dynamic_cast<Tweener<T>*>(t.get())) {
        typed->FromValue(from, relative);
    } else {
        Log::Error("From value of another kind than the tween's value; ignored");
    }
    return *this;
}

TweenHandle& TweenHandle::FromValue(float from, bool relative) {
    return FromTyped(from, relative);
}
TweenHandle& TweenHandle::FromValue(Vector2 from, bool relative) {
    return FromTyped(from, relative);
}
TweenHandle& TweenHandle::FromValue(Vector3 from, bool relative) {
    return FromTyped(from, relative);
}
TweenHandle& TweenHandle::FromValue(Color from, bool relative) {
    return FromTyped(from, relative);
}
TweenHandle& TweenHandle::FromValue(Quaternion from, bool relative) {
    return FromTyped(from, relative);
}

TweenHandle& TweenHandle::OnStart(Tween::Callback fn) {
    if (auto t = Lock()) t->OnStart(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(Tween::Callback fn) {
    if (auto t = Lock()) t->OnUpdate(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(Tween::Callback fn) {
    if (auto t = Lock()) t->OnStepComplete(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::OnComplete(Tween::Callback fn) {
    if (auto t = Lock()) t->OnComplete(std::move(fn));
    return *this;
}
TweenHandle& TweenHandle::OnKill(Tween::Callback fn) {
    if (auto t = Lock()) t->OnKill(std::move(fn));
    return *this;
}

void TweenHandle::Play() const {
    if (auto t = Lock()) t->Play();
}
void TweenHandle::Pause() const {
    if (auto t = Lock()) t->Pause();
}
void TweenHandle::Restart(bool includeDelay) const {
    if (auto t = Lock()) t->Restart(includeDelay);
}
void TweenHandle::Complete() const {
    if (auto t = Lock()) t->Complete();
}
// The tween reads as none to every handle as soon as this marks it killed, even if its owner drops
// it later.
void TweenHandle::Kill(bool complete) const {
    if (auto t = Lock()) t->Kill(complete);
}

bool TweenHandle::IsPlaying() const {
    auto t = Lock();
    return t && t->IsPlaying();
}
// A tween killed on completion reads as false afterwards; the answer stays true only for one that
// is kept alive.
bool TweenHandle::IsComplete() const {
    auto t = Lock();
    return t && t->IsComplete();
}
// 0 can mean a killed tween as well as one of zero length; IsActive tells them apart.
float TweenHandle::Duration(bool includeLoops) const {
    auto t = Lock();
    return t ? t->Duration(includeLoops) : 0.0f;
}
float TweenHandle::Elapsed() const {
    auto t = Lock();
    return t ? t->Elapsed() : 0.0f;
}
int TweenHandle::CompletedLoops() const {
    auto t = Lock();
    return t ? t->CompletedLoops() : 0;
}

}  // namespace engine
