/*
 * Builds brushes as lists of vertical runs, one per column, for a single column, a rectangle or a
 * disk.
 */
#include "game/substance/Shape.h"

#include <cmath>

namespace brimful {

Shape Shape::GenerateShapeRange(int length) {
    Shape s(1, length);
    s.Ranges.emplace_back(0, length);
    return s;
}

Shape Shape::GenerateShapeRect(int w, int h) {
    Shape s(w, h);
    for (int i = 0; i < w; ++i)
        s.Ranges.emplace_back(0, h - 1);
    return s;
}

Shape Shape::GenerateShapeCircle(int r) {
    Shape s(2 * r, 2 * r);
    if (2 * r < 0) return s;
    const auto inside = [r](int i, int j) {
        const int dx = r - i, dy = r - j;
        // The sum in integers, the root in single precision: the brush's rows follow from this exact test.
        return std::sqrt(static_cast<float>(dx * dx + dy * dy)) < static_cast<float>(r);
    };
    for (int i = 0; i <= 2 * r; ++i) {
        int start = -1;
        for (int j = 0; j <= 2 * r; ++j) {
            if (inside(i, j)) {
                start = j;
                break;
            }
        }
        // A column outside the disk adds no entry, so entry 0 belongs to column 1 of this grid.
        // Radius 2 yields three runs, each (1, 4), where row 4 is the first one outside.
        if (start < 0) continue;
        int end = start + 1;
        while (end <= 2 * r && inside(i, end))
            ++end;
        s.Ranges.emplace_back(start, end);
    }
    return s;
}

}  // namespace brimful
