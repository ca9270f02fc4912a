#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/PathType.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweener.h"

namespace engine {

class Transform;

// Where tweens are made. Every tween starts playing at once (on the next tween update), with ease
// OutQuad, one cycle, no delay, and is killed when it completes. The generic makers work on anything
// through a getter and a setter; the transform shortcuts set the transform as target and link its game
// object, so that they die quietly with it. Other areas wrap the generic makers for their own values
// (sprite colours, canvas alphas) and call SetTarget with their component.
class Tweens {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(T)>;

    // --- generic (T is float, Vector2, Vector3, Color or Quaternion; deduced from the end value) ---

    // Tweens the value from what the getter reads at the start to `end` over `duration` seconds.
    template <class T>
    static TweenHandle To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                          T end, float duration) {
        return Start(std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration));
    }
    // Tweens the alpha of a colour to `alpha`, leaving the colour's other channels as they are.
    static TweenHandle Fade(Getter<Color> getter, Setter<Color> setter, float alpha, float duration);
    // A punch of the value (see PunchTween); T is float, Vector2 or Vector3.
    template <class T>
    static TweenHandle Punch(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                             T punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
        return Start(std::make_shared<PunchTween<T>>(std::move(getter), std::move(setter), punch, duration,
                                                     vibrato, elasticity));
    }
    // A shake of the value (see ShakeTween); T is float, Vector2 or Vector3.
    template <class T>
    static TweenHandle Shake(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                             float duration, T strength, int vibrato = 10) {
        return Start(std::make_shared<ShakeTween<T>>(std::move(getter), std::move(setter), strength, duration,
                                                     vibrato));
    }
    // Movement along points (see PathTween); T is Vector2 or Vector3.
    template <class T>
    static TweenHandle Path(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                            std::vector<T> points, float duration, PathType type = PathType::Linear) {
        return Start(std::make_shared<PathTween<T>>(std::move(getter), std::move(setter), std::move(points),
                                                    duration, type));
    }
    // A jump to `end` (see JumpTween); T is Vector2 or Vector3.
    template <class T>
    static TweenHandle Jump(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                            T end, float power, int jumps, float duration) {
        return Start(std::make_shared<JumpTween<T>>(std::move(getter), std::move(setter), end, power, jumps,
                                                    duration));
    }

    // An empty sequence, playing; fill it before the next tween update.
    static SequenceHandle Sequence();
    // Runs fn once after `delay` seconds (a sequence holding one callback).
    static TweenHandle DelayedCall(float delay, std::function<void()> fn);

    // --- transforms (world or local placement; rotations are angles about the view axis in degrees,
    //     free to go beyond 360) ---
    static TweenHandle Move(Transform* t, Vector3 end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration);
    static TweenHandle MoveY(Transform* t, float end, float duration);
    static TweenHandle LocalMove(Transform* t, Vector3 end, float duration);
    static TweenHandle LocalMoveX(Transform* t, float end, float duration);
    static TweenHandle LocalMoveY(Transform* t, float end, float duration);
    static TweenHandle Scale(Transform* t, Vector3 end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration);
    static TweenHandle RotateZ(Transform* t, float degrees, float duration);
    static TweenHandle LocalRotateZ(Transform* t, float degrees, float duration);
    static TweenHandle PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    // Punches the local angle about the view axis by `degrees`.
    static TweenHandle PunchRotation(Transform* t, float degrees, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10);
    static TweenHandle Path(Transform* t, std::vector<Vector3> points, float duration,
                            PathType type = PathType::Linear);
    static TweenHandle LocalPath(Transform* t, std::vector<Vector3> points, float duration,
                                 PathType type = PathType::Linear);
    static TweenHandle Jump(Transform* t, Vector3 end, float power, int jumps, float duration);
    static TweenHandle LocalJump(Transform* t, Vector3 end, float power, int jumps, float duration);

    // --- target-wide operations on the current engine's tweens (see TweenSystem) ---
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static bool IsTweening(const void* target);

private:
    static TweenHandle Start(const std::shared_ptr<Tween>& tween);
    // A transform tween: target and link set, or none (with an error line) when t is nullptr.
    static TweenHandle ForTransform(Transform* t, const std::shared_ptr<Tween>& tween);
};

}  // namespace engine
