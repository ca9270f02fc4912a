#pragma once

#include <cstdint>

namespace brimful {

// An integer 2D point: a pixel of a layer or a chunk (x to the right, y upwards).
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

}  // namespace brimful
