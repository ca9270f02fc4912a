/*
 * Stores a corner and a size and derives the other corner, the centre and the point test from
 * them.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle given by its minimum corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        // The minimum edges count as inside and the maximum edges do not, so of two rectangles
        // sharing an edge only one holds a point on it. A zero width or height contains nothing.
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
