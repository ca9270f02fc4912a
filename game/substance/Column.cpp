/*
 * Edits a column's list of solid runs: DelRange cuts rows out and SumRange puts rows in. Neither
 * sorts the list or joins all overlapping runs, so callers cannot rely on order or on a row lying
 * in just one run.
 */
#include "game/substance/Column.h"

#include <cstddef>

namespace brimful {

// A result of (0, 0) can also be a real run holding row 0; isWithin tells the two apart.
Range Column::Within(int point) const {
    for (const Range& r : Ranges)
        if (r.isWithin(point)) return r;
    return {0, 0};
}

bool Column::DelRange(Range delr) {
    const int32_t d0 = delr.Min, d1 = delr.Max;
    bool changed = false;
    // The count is read anew each turn: runs appended by the cuts are visited too (and left alone).
    for (std::size_t i = 0; i < Ranges.size();) {
        // Copied, because appending below may reallocate the list.
        const Range r = Ranges[i];
        if (r.Min < d0 && d1 < r.Max) {
            // The bounds stay solid: cutting 5..10 from 0..20 leaves 0..5 and 10..20. Equal bounds
            // remove that row itself: 5..5 leaves 0..4 and 6..20.
            if (d0 != d1) {
                Ranges.emplace_back(r.Min, d0);
                Ranges.emplace_back(d1, r.Max);
            } else {
                Ranges.emplace_back(r.Min, d0 - 1);
                Ranges.emplace_back(d0 + 1, r.Max);
            }
            Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i));
            // A split ends the pass with later runs unvisited, which is why
            // CollidableChunk::DeleteRows calls again until nothing changes.
            return true;
        }
        if (d0 <= r.Min && r.Max <= d1) {
            Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else if (r.Min < d0 && d0 < r.Max && r.Max <= d1) {
            Ranges.emplace_back(r.Min, d0);
            // The next run slides into slot i, so i stays put.
            Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else if (d0 <= r.Min && r.Min < d1 && d1 < r.Max) {
            Ranges.emplace_back(d1, r.Max);
            Ranges.erase(Ranges.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    return changed;
}

bool Column::SumRange(Range addr) {
    for (Range& r : Ranges) {
        const Range s = Range::Sum(addr, r);
        // (0, 0) is taken to mean that the two did not merge.
        if (s == Range(0, 0)) continue;
        const bool changed = !(s == r);
        r = s;
        return changed;
    }
    Ranges.push_back(addr);
    return true;
}

}  // namespace brimful
