#pragma once

namespace engine {

// The overshoot of the back curves unless a tween asks for another (about 10 % past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Standard ease curves: how a tween's progress maps to the share of the change applied.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// The eased value of progress t (clamped to 0..1); 0 and 1 map exactly to 0 and 1. The back curves
// use overshoot; the others ignore it.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
