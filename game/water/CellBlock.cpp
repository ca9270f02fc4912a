#include "game/water/CellBlock.h"

#include <algorithm>

namespace brimful {

void CellBlock::Include(int64_t cx, int64_t cy) {
    if (x1_ < x0_) {
        x0_ = x1_ = cx;
        y0_ = y1_ = cy;
        return;
    }
    x0_ = std::min(x0_, cx);
    x1_ = std::max(x1_, cx);
    y0_ = std::min(y0_, cy);
    y1_ = std::max(y1_, cy);
}

void CellBlock::Widen(int64_t margin) {
    if (x1_ < x0_) return;
    x0_ -= margin;
    y0_ -= margin;
    x1_ += margin;
    y1_ += margin;
}

bool CellBlock::FitsIn(int64_t most) const {
    if (x1_ < x0_) return false;
    // Cells are kept within ±2e9, so the sides cannot overflow; the product is taken only once both are
    // known to be small.
    const int64_t w = x1_ - x0_ + 1, h = y1_ - y0_ + 1;
    return w <= most && h <= most && w * h <= most;
}

int64_t CellBlock::Count() const {
    return x1_ < x0_ ? 0 : (x1_ - x0_ + 1) * (y1_ - y0_ + 1);
}

int64_t CellBlock::IndexOf(int64_t cx, int64_t cy) const {
    if (cx < x0_ || cx > x1_ || cy < y0_ || cy > y1_) return -1;
    return (cy - y0_) * (x1_ - x0_ + 1) + (cx - x0_);
}

}  // namespace brimful
