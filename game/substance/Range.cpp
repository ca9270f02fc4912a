/*
 * Joins two runs that share a row: (2, 5) and (4, 9) give (2, 9).
 */
#include "game/substance/Range.h"

#include <algorithm>

namespace brimful {

Range Range::Sum(Range a, Range b) {
    if (a.Min <= b.Min && a.Max >= b.Max) return a;
    if (a.Min <= b.Min && b.Min <= a.Max) return {a.Min, std::max(a.Max, b.Max)};
    if (b.Min <= a.Min && b.Max >= a.Min) return {b.Min, std::max(a.Max, b.Max)};
    return {0, 0};
}

}  // namespace brimful
