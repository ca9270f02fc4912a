#pragma once

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// A weak reference to a tween that reads as none once the tween is killed. Its setters return the
// handle so that options chain after the call that made the tween:
//   Tweens::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
// Every call on a handle that reads as none does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

    // The tween, or nullptr once it is killed.
    Tween* Get() const;
    std::shared_ptr<Tween> Lock() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const TweenHandle& o) const { return Get() == o.Get(); }

    // --- options ---
    TweenHandle& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // The identity for target-wide operations; an engine object is also linked (see SetLink), and a
    // transform links its game object.
    TweenHandle& SetTarget(const void* target);
    TweenHandle& SetTarget(const Object* target);
    TweenHandle& SetTarget(const Transform* target);
    // Links the tween to an object: it dies quietly when the object is destroyed.
    TweenHandle& SetLink(const Object* object);
    // The value now becomes the end; the end given at creation becomes the start (relative: the value
    // now plus it). The start is set at once. Value tweens only.
    TweenHandle& From(bool relative = false);
    // Starts from this value (relative: the value now plus it), set at once. The kind must match.
    TweenHandle& FromValue(float from, bool relative = false);
    TweenHandle& FromValue(Vector2 from, bool relative = false);
    TweenHandle& FromValue(Vector3 from, bool relative = false);
    TweenHandle& FromValue(Color from, bool relative = false);
    TweenHandle& FromValue(Quaternion from, bool relative = false);

    TweenHandle& OnStart(Tween::Callback fn);
    TweenHandle& OnUpdate(Tween::Callback fn);
    TweenHandle& OnStepComplete(Tween::Callback fn);
    TweenHandle& OnComplete(Tween::Callback fn);
    TweenHandle& OnKill(Tween::Callback fn);

    // --- control (see Tween) ---
    void Play() const;
    void Pause() const;
    void Restart(bool includeDelay = true) const;
    void Complete() const;
    void Kill(bool complete = false) const;

    // --- state; a killed tween reads as inactive, not playing and of length 0 ---
    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = false) const;
    float Elapsed() const;
    int CompletedLoops() const;

protected:
    template <class T>
    TweenHandle& FromTyped(T from, bool relative);

    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
