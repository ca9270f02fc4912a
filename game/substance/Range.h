#pragma once

#include <cstdint>

namespace brimful {

// A vertical run of solid pixels in one pixel column: rows Min ... Max, both included. Nothing keeps Min
// at or below Max. (0, 0) doubles as the "no such run" answer of Column::Within and Range::Sum.
struct Range {
    int32_t Min = 0;
    int32_t Max = 0;

    constexpr Range() = default;
    constexpr Range(int32_t min, int32_t max) : Min(min), Max(max) {}

    // |Max - Min|: a one-row run has length 0 and covers Length() + 1 rows.
    constexpr int32_t Length() const { return Max >= Min ? Max - Min : Min - Max; }
    // Min <= point <= Max (never true for an inverted run).
    constexpr bool isWithin(int point) const { return Min <= point && point <= Max; }
    // The union of two runs that share at least one row; (0, 0) when they share none (touching runs
    // included).
    static Range Sum(Range a, Range b);

    constexpr bool operator==(const Range&) const = default;
    constexpr Range operator+(int32_t a) const { return {Min + a, Max + a}; }
    constexpr Range operator-(int32_t a) const { return {Min - a, Max - a}; }
};

}  // namespace brimful
