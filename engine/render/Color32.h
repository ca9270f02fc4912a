#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// An RGBA colour with 8-bit channels, in memory order r, g, b, a (the RGBA32 pixel of textures).
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    static constexpr Color32 From(Color c) {
        return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
    }
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

}  // namespace engine
