/*
 * Gives stateless float helpers for clamping, blending, comparing and wrapping; those named for a
 * clamp, and Lerp and InverseLerp through Clamp01, hold their range, while LerpUnclamped does not.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Small float helpers shared by every area.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    // Written out: 180 / PI in float arithmetic would come one unit in the last place short.
    static constexpr float Rad2Deg = 57.29577951308232f;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float InverseLerp(float a, float b, float v) {
        // Equal ends would divide by zero. Descending ranges work too: a = 10, b = 0, v = 2.5
        // gives 0.75.
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value but never drops below 1e-6, so values near
        // zero can still match.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Returning the target itself stops overshoot and ends the approach exactly.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    static float Repeat(float t, float length) {
        // The floor makes negative input wrap upwards: -30 with length 360 gives 330. Rounding can
        // yield length itself.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
};

}  // namespace engine
