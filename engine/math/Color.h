/*
 * Holds a colour as four floats and does tinting, blending and byte conversion on them by value.
 * Only ToByte clamps, so products and blends may leave 0..1 until they are turned into bytes.
 */
#pragma once

#include <cstdint>

namespace engine {

// An RGBA colour with float channels in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Three channels give an opaque colour, while the default constructor gives transparent black.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t is not clamped: 1.5 goes half the distance past y.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // From 8-bit channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // The channel as a byte, rounded and clamped.
    static constexpr uint8_t ToByte(float c) {
        // Adding 0.5 before the cut rounds to nearest: 0.5 becomes 127.5, then 128.
        return static_cast<uint8_t>(c <= 0.0f ? 0 : c >= 1.0f ? 255 : static_cast<int>(c * 255.0f + 0.5f));
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Green and blue are the bytes 235 and 4 divided by 255.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

}  // namespace engine
