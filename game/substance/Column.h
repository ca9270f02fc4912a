#pragma once

#include <cstdint>
#include <vector>

#include "game/substance/Range.h"

namespace brimful {

// The solid runs of one pixel column of a chunk. Runs are kept in insertion order, not sorted: new runs
// go to the end, removals shift the later ones down, and after merges two runs may overlap.
class Column {
public:
    // Index of the column within its chunk (0 = leftmost).
    int32_t X = 0;
    // The solid runs, in insertion order.
    std::vector<Range> Ranges;

    explicit Column(int x) : X(x) {}

    // Appends the run without merging and returns it.
    Range AddRange(int mini, int maxi) { return AddRange(Range(mini, maxi)); }
    Range AddRange(Range r) {
        Ranges.push_back(r);
        return r;
    }
    // Whether any run holds the row.
    bool isWithin(int point) const {
        for (const Range& r : Ranges)
            if (r.isWithin(point)) return true;
        return false;
    }
    // The first run (in list order) that holds the row, or (0, 0).
    Range Within(int point) const;
    // Clears the rows strictly between delr.Min and delr.Max from the runs it splits or cuts, and removes
    // the runs lying wholly within delr; true when the column changed.
    bool DelRange(Range delr);
    // Merges the run into the first run it shares a row with, or appends it; true when the column
    // changed.
    bool SumRange(Range addr);
};

}  // namespace brimful
