/*
 * Builds tween objects from reader and writer lambdas and hands them to the tween system.
 * Transform shortcuts pick the tween kind that fits the motion, then go through ForTransform,
 * which ties the tween to its object, and Start, which registers it. A plain Tweener reads its
 * start value when it first plays unless From fixed it sooner, so the lambdas mostly run later,
 * during tween updates. The target-wide calls at the end work on whatever the system holds at that
 * moment.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

namespace engine {

// The system and the returned handle get the same tween object. No target or link is added here,
// so generic tweens arrive without them.
TweenHandle Tweens::Start(const std::shared_ptr<Tween>& tween) {
    TweenSystem::Get().Add(tween);
    return TweenHandle(tween);
}

// Callers build the tween before this null test, with lambdas that already hold t. For a null t
// the tween is never registered, so no update calls them, and the caller gets an empty handle.
TweenHandle Tweens::ForTransform(Transform* t, const std::shared_ptr<Tween>& tween) {
    if (!t) {
        Log::Error("Tween of a transform that is none; nothing tweened");
        return TweenHandle();
    }
    // Both are set before Start so that the tween enters the system complete. The lambdas hold a
    // raw Transform pointer; Tweener::Set checks LinkDead() before calling the setter, so the link
    // is what stops writes through the pointer of a destroyed object.
    tween->SetTarget(t);
    tween->SetLink(t->gameObject());
    return Start(tween);
}

TweenHandle Tweens::Fade(Getter<Color> getter, Setter<Color> setter, float alpha, float duration) {
    // These wrapper lambdas are never empty, so the Tweener's own check for a missing getter or
    // setter does not trigger. The tests inside them keep an empty std::function from being
    // called, which would throw.
    auto get = [getter] { return getter ? getter().a : 0.0f; };
    // Read the colour again on every set so that changes of the other channels are kept.
    auto set = [getter, setter](float a) {
        if (getter && setter) setter(getter().WithAlpha(a));
    };
    return Start(std::make_shared<Tweener<float>>(get, set, alpha, duration));
}

SequenceHandle Tweens::Sequence() {
    // The qualified name is needed because inside this class Sequence means the member function.
    auto s = std::make_shared<engine::Sequence>();
    TweenSystem::Get().Add(s);
    return SequenceHandle(s);
}

TweenHandle Tweens::DelayedCall(float delay, std::function<void()> fn) {
    SequenceHandle s = Sequence();
    // The callback sits at time 0 and the wait comes from the delay: with a delay of 2 the
    // sequence waits 2 seconds, then reaches the callback at once. No link is set, so whatever fn
    // captures must outlive the wait, or the caller must kill the tween through the handle.
    s.InsertCallback(0.0f, std::move(fn));
    s.SetDelay(delay);
    return s;
}

// --- transforms ---

TweenHandle Tweens::Move(Transform* t, Vector3 end, float duration) {
    return ForTransform(
        t, std::make_shared<Tweener<Vector3>>([t] { return t->Position(); },
                                              [t](Vector3 v) { t->SetPosition(v); }, end, duration));
}

TweenHandle Tweens::MoveX(Transform* t, float end, float duration) {
    return ForTransform(t, std::make_shared<Tweener<float>>([t] { return t->Position().x; },
                                                            [t](float x) {
                                                                // Reads the whole position again on each write and
                                                                // replaces x alone, so a MoveY can run at the same
                                                                // time. With the object at (3, 7, 0), writing 4
                                                                // gives (4, 7, 0).
                                                                Vector3 p = t->Position();
                                                                p.x = x;
                                                                t->SetPosition(p);
                                                            },
                                                            end, duration));
}

TweenHandle Tweens::MoveY(Transform* t, float end, float duration) {
    return ForTransform(t, std::make_shared<Tweener<float>>([t] { return t->Position().y; },
                                                            [t](float y) {
                                                                Vector3 p = t->Position();
                                                                p.y = y;
                                                                t->SetPosition(p);
                                                            },
                                                            end, duration));
}

TweenHandle Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    // Works in the parent's space, so the object keeps following a moving parent, while the world
    // versions override that with each write.
    return ForTransform(
        t, std::make_shared<Tweener<Vector3>>([t] { return t->LocalPosition(); },
                                              [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration));
}

TweenHandle Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return ForTransform(t, std::make_shared<Tweener<float>>([t] { return t->LocalPosition().x; },
                                                            [t](float x) {
                                                                Vector3 p = t->LocalPosition();
                                                                p.x = x;
                                                                t->SetLocalPosition(p);
                                                            },
                                                            end, duration));
}

TweenHandle Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return ForTransform(t, std::make_shared<Tweener<float>>([t] { return t->LocalPosition().y; },
                                                            [t](float y) {
                                                                Vector3 p = t->LocalPosition();
                                                                p.y = y;
                                                                t->SetLocalPosition(p);
                                                            },
                                                            end, duration));
}

TweenHandle Tweens::Scale(Transform* t, Vector3 end, float duration) {
    return ForTransform(
        t, std::make_shared<Tweener<Vector3>>([t] { return t->LocalScale(); },
                                              [t](Vector3 v) { t->SetLocalScale(v); }, end, duration));
}

TweenHandle Tweens::Scale(Transform* t, float end, float duration) {
    // All three axes end at the same value, z included: from (1, 2, 1) to 3, an eased progress of
    // 0.5 gives (2, 2.5, 2).
    return Scale(t, Vector3{end, end, end}, duration);
}

// The blend is plain arithmetic on the angle and does not look for the shorter way round: from a
// read angle of 90 to 450 the object makes one full turn, and from 350 to 10 it goes back through
// 340 degrees. The setter builds the rotation from this angle alone, so turns about other axes are
// not kept.
TweenHandle Tweens::RotateZ(Transform* t, float degrees, float duration) {
    // The angle itself is tweened (not the rotation), so that turns beyond 360 degrees are kept.
    return ForTransform(t, std::make_shared<Tweener<float>>(
                               [t] { return t->Rotation().ZDegrees(); },
                               [t](float a) { t->SetRotation(Quaternion::FromZ(a)); }, degrees, duration));
}

TweenHandle Tweens::LocalRotateZ(Transform* t, float degrees, float duration) {
    return ForTransform(
        t, std::make_shared<Tweener<float>>([t] { return t->LocalRotation().ZDegrees(); },
                                            [t](float a) { t->SetLocalRotation(Quaternion::FromZ(a)); },
                                            degrees, duration));
}

TweenHandle Tweens::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato,
                                  float elasticity) {
    return ForTransform(t, std::make_shared<PunchTween<Vector3>>([t] { return t->LocalPosition(); },
                                                                 [t](Vector3 v) { t->SetLocalPosition(v); },
                                                                 punch, duration, vibrato, elasticity));
}

TweenHandle Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return ForTransform(t, std::make_shared<PunchTween<Vector3>>([t] { return t->LocalScale(); },
                                                                 [t](Vector3 v) { t->SetLocalScale(v); },
                                                                 punch, duration, vibrato, elasticity));
}

TweenHandle Tweens::PunchRotation(Transform* t, float degrees, float duration, int vibrato,
                                  float elasticity) {
    return ForTransform(
        t, std::make_shared<PunchTween<float>>([t] { return t->LocalRotation().ZDegrees(); },
                                               [t](float a) { t->SetLocalRotation(Quaternion::FromZ(a)); },
                                               degrees, duration, vibrato, elasticity));
}

TweenHandle Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato) {
    // ShakeTween takes strength before duration, the reverse of this method's own order.
    return ForTransform(t, std::make_shared<ShakeTween<Vector3>>([t] { return t->LocalPosition(); },
                                                                 [t](Vector3 v) { t->SetLocalPosition(v); },
                                                                 strength, duration, vibrato));
}

TweenHandle Tweens::Path(Transform* t, std::vector<Vector3> points, float duration, PathType type) {
    // The list is taken by value and moved into the tween, so the caller's own list may change or
    // go away afterwards.
    return ForTransform(t, std::make_shared<PathTween<Vector3>>([t] { return t->Position(); },
                                                                [t](Vector3 v) { t->SetPosition(v); },
                                                                std::move(points), duration, type));
}

TweenHandle Tweens::LocalPath(Transform* t, std::vector<Vector3> points, float duration, PathType type) {
    return ForTransform(t, std::make_shared<PathTween<Vector3>>([t] { return t->LocalPosition(); },
                                                                [t](Vector3 v) { t->SetLocalPosition(v); },
                                                                std::move(points), duration, type));
}

TweenHandle Tweens::Jump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    return ForTransform(t, std::make_shared<JumpTween<Vector3>>([t] { return t->Position(); },
                                                                [t](Vector3 v) { t->SetPosition(v); }, end,
                                                                power, jumps, duration));
}

TweenHandle Tweens::LocalJump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    return ForTransform(t, std::make_shared<JumpTween<Vector3>>([t] { return t->LocalPosition(); },
                                                                [t](Vector3 v) { t->SetLocalPosition(v); },
                                                                end, power, jumps, duration));
}

// --- target-wide ---

int Tweens::Kill(const void* target, bool complete) {
    // Find() may return no system, and then the count is 0. The shortcuts above set the Transform
    // as target, so pass that pointer for their tweens, not the game object's.
    auto* s = TweenSystem::Find();
    return s ? s->KillAll(target, complete) : 0;
}

int Tweens::Complete(const void* target) {
    auto* s = TweenSystem::Find();
    return s ? s->CompleteAll(target) : 0;
}

bool Tweens::IsTweening(const void* target) {
    auto* s = TweenSystem::Find();
    return s && s->IsTweening(target);
}

}  // namespace engine
