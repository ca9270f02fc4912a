#pragma once

#include <cstdint>

namespace brimful {

// The rectangle of grid cells that a crowd of drops lies in, grown cell by cell: the water grids keep
// those cells as one array, row by row, when the rectangle is not much larger than the crowd.
class CellBlock {
public:
    // Takes a cell into the block.
    void Include(int64_t cx, int64_t cy);
    // Widens a block that holds a cell by margin cells on every side.
    void Widen(int64_t margin);
    // Whether the block holds a cell and at most `most` of them (neither side longer than that either).
    bool FitsIn(int64_t most) const;
    // Cells in the block (0 when it holds none).
    int64_t Count() const;
    // A cell's place in the block's array, row by row, or -1 when it lies outside.
    int64_t IndexOf(int64_t cx, int64_t cy) const;

private:
    int64_t x0_ = 0, y0_ = 0, x1_ = -1, y1_ = -1;
};

}  // namespace brimful
