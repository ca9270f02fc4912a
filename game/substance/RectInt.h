#pragma once

#include <cstdint>

namespace brimful {

// An integer rectangle of pixels: columns xMin() ... xMax() - 1 and rows yMin() ... yMax() - 1.
struct RectInt {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr int32_t xMin() const { return x; }
    constexpr int32_t yMin() const { return y; }
    constexpr int32_t xMax() const { return x + width; }
    constexpr int32_t yMax() const { return y + height; }
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace brimful
