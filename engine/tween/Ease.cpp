/*
 * Turns tween progress into the eased share, working in double and narrowing to float only on
 * return. Progress outside 0..1 is settled before the switch, so the formulas see only values
 * strictly between the ends. Each Out curve is its In curve mirrored, 1 - f(1 - t), and each InOut
 * curve joins half-size copies of the two at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

// NaN progress also gives 0, because the first test is a negated comparison.
float EvaluateEase(Ease ease, float tf, float overshoot) {
    // The ends are exact whatever the curve, so that a finished tween sits exactly on its end value.
    if (!(tf > 0.0f)) return 0.0f;
    if (tf >= 1.0f) return 1.0f;
    const double t = tf;
    const double s = overshoot;
    double r = t;
    switch (ease) {
        case Ease::Linear:
            r = t;
            break;
        case Ease::InQuad:
            r = t * t;
            break;
        case Ease::OutQuad:
            r = 1 - (1 - t) * (1 - t);
            break;
        case Ease::InOutQuad:
            // For example, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            r = t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
            break;
        case Ease::InCubic:
            r = t * t * t;
            break;
        case Ease::OutCubic:
            r = 1 - std::pow(1 - t, 3);
            break;
        case Ease::InOutCubic:
            r = t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
            break;
        case Ease::InQuint:
            r = std::pow(t, 5);
            break;
        case Ease::OutQuint:
            r = 1 - std::pow(1 - t, 5);
            break;
        case Ease::InOutQuint:
            // The factor 16 makes the halves meet: 16 * 0.5^5 = 0.5.
            r = t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
            break;
        case Ease::InSine:
            r = 1 - std::cos(t * kPi / 2);
            break;
        case Ease::OutSine:
            r = std::sin(t * kPi / 2);
            break;
        case Ease::InOutSine:
            r = -(std::cos(kPi * t) - 1) / 2;
            break;
        case Ease::InBack:
            // Negative while t < s / (s + 1), about 0.63 at the default overshoot; the result is
            // deliberately not clamped.
            r = t * t * ((s + 1) * t - s);
            break;
        case Ease::OutBack: {
            double u = t - 1;
            r = 1 + u * u * ((s + 1) * u + s);
            break;
        }
        case Ease::InOutBack: {
            // The in-out form scales the overshoot so that each half overshoots as much as the
            // one-sided curves do.
            double s2 = s * 1.525;
            r = t < 0.5 ? (std::pow(2 * t, 2) * ((s2 + 1) * 2 * t - s2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((s2 + 1) * (2 * t - 2) + s2) + 2) / 2;
            break;
        }
    }
    return static_cast<float>(r);
}

}  // namespace engine
