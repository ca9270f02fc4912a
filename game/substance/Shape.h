#pragma once

#include <cstdint>
#include <vector>

#include "game/substance/Range.h"

namespace brimful {

// A brush: entry k of Ranges is the run painted in the k-th column from the brush's left edge, in rows
// relative to the brush's bottom row (both ends included). Width and Height are nominal: painting walks
// Ranges only, so a brush covers as many columns as it has entries.
class Shape {
public:
    std::vector<Range> Ranges;

    Shape(int w, int h) : width_(w), height_(h) {}

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // One column of length + 1 rows: the run (0, length).
    static Shape GenerateShapeRange(int length);
    // A w × h block: w runs (0, h - 1); no runs for w <= 0.
    static Shape GenerateShapeRect(int w, int h);
    // A disk of radius r: the pixels whose distance from (r, r) is strictly below r, one run per column
    // that holds any (2r - 1 runs for r >= 1). Each run ends on the first row outside the disk, so
    // painting it covers one row above the disk in that column.
    static Shape GenerateShapeCircle(int r);

private:
    int32_t width_;
    int32_t height_;
};

}  // namespace brimful
