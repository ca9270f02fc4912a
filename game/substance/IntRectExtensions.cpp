/*
 * Clips one pixel rectangle to another by taking the larger minima and the smaller maxima: (0, 0,
 * 4, 4) and (2, 1, 5, 2) share (2, 1, 2, 2).
 */
#include "game/substance/IntRectExtensions.h"

#include <algorithm>

namespace brimful {

bool IntRectExtensions::Intersects(const RectInt& r1, const RectInt& r2, RectInt& area) {
    area = {};
    if (!Overlaps(r2, r1)) return false;
    const int32_t x = std::max(r1.xMin(), r2.xMin()), y = std::max(r1.yMin(), r2.yMin());
    area = {x, y, std::min(r1.xMax(), r2.xMax()) - x, std::min(r1.yMax(), r2.yMax()) - y};
    return true;
}

}  // namespace brimful
