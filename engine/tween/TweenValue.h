#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What a tween needs to know about a kind of value: how to blend two of them, how to add a change (for
// relative tweens) and how far apart two are (for speed-based durations). Only the kinds below can be
// tweened.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
    static float Mul(float a, float b) { return a * b; }
};

template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }
    static Vector2 Mul(Vector2 a, Vector2 b) { return Vector2::Scale(a, b); }
};

template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
    static float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
    static Vector3 Mul(Vector3 a, Vector3 b) { return Vector3::Scale(a, b); }
};

template <>
struct TweenValue<Color> {
    static Color Lerp(Color a, Color b, float t) { return t == 1.0f ? b : Color::Lerp(a, b, t); }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static float Distance(Color a, Color b) {
        Color d = Sub(b, a);
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

template <>
struct TweenValue<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return t == 1.0f ? b : Quaternion::Slerp(a, b, t);
    }
    // A relative rotation turns by b after a.
    static Quaternion Add(Quaternion a, Quaternion b) { return (b * a).Normalized(); }
    static Quaternion Sub(Quaternion a, Quaternion b) { return (a * b.Inverse()).Normalized(); }
    // The angle between the two in degrees.
    static float Distance(Quaternion a, Quaternion b) {
        float d = std::fabs(Quaternion::Dot(a, b));
        return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * 57.29577951308232f;
    }
};

// The value at t (0 to 1) along keyframes spaced evenly in time and joined by straight blends: how punches
// and shakes move between their swings. Needs at least two keyframes.
template <class T>
T SampleKeyframes(const std::vector<T>& keys, float t) {
    int moves = static_cast<int>(keys.size()) - 1;
    float k = std::max(0.0f, t) * static_cast<float>(moves);
    int i = std::min(moves - 1, static_cast<int>(k));
    float f = k - static_cast<float>(i);
    return TweenValue<T>::Lerp(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(i) + 1], f);
}

}  // namespace engine
