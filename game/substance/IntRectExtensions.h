#pragma once

#include "game/substance/RectInt.h"

namespace brimful {

// Integer-rectangle tests used when a paint request is clipped to a chunk.
class IntRectExtensions {
public:
    // Whether the two share a pixel; a rectangle of zero width or height overlaps nothing.
    static bool Overlaps(const RectInt& self, const RectInt& other) {
        // The edge tests alone would let a zero-width rectangle inside the other overlap it.
        if (self.width <= 0 || self.height <= 0 || other.width <= 0 || other.height <= 0) return false;
        return other.xMin() < self.xMax() && other.xMax() > self.xMin() && other.yMin() < self.yMax() &&
               other.yMax() > self.yMin();
    }
    // The common part of r1 and r2 in area ((0, 0, 0, 0) and false when they do not overlap).
    static bool Intersects(const RectInt& r1, const RectInt& r2, RectInt& area);
};

}  // namespace brimful
