#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/water/CellBlock.h"

namespace brimful {

// What lets a crowd of drops find its level. Rigid circles at rest hold each other up in grooves, so a
// pile of them stands in a heap like sand; water does not, because the water beside a heap pushes less
// than the heap pushes back. The flow grid, made once per physics step over every enabled drop, tells a
// drop how lopsided its neighbourhood is: the sum, over the drops within reach, of the horizontal
// direction away from each, weighted by how near it is. In the middle of a pool or along a level
// surface the neighbours cancel out; on the slope of a heap, or at a rim with the glass's water beside
// it, the sum points down the slope and over the rim.
class WaterFlow {
public:
    // One drop as the grid sees it: the centre of its circle and its radius.
    struct Entry {
        engine::Vector2 center;
        float radius = 0.0f;
    };
    // Two drops count as neighbours while their centres are closer than this many times the sum of
    // their radii (touching drops are at 1).
    static constexpr float kReach = 1.5f;

    // Starts over with these drops.
    void Build(const std::vector<Entry>& drops);
    // The lopsidedness of the neighbourhood of a drop at center with the given radius (that drop itself,
    // at distance 0, is left out): positive pushes it towards +x. Between -1 and 1 per neighbour.
    float Imbalance(engine::Vector2 center, float radius) const;
    // Drops in the latest build.
    size_t Size() const { return keyed_.size(); }

private:
    // A drop's cell key and its place in the list built from.
    struct Keyed {
        int64_t key;
        uint32_t index;
    };
    // Where a cell's drops lie in the sorted arrays, in a table of the cells that hold any.
    struct Span {
        int64_t key = 0;
        uint32_t begin = 0, end = 0;
    };
    int64_t KeyOf(int64_t cx, int64_t cy) const { return cy * kRowStride + cx; }
    int64_t CellOf(float v) const;
    const Span* FindSpan(int64_t key) const;
    // Adds to sum the pushes of the drops [begin, end) of the sorted arrays on a drop at center with the
    // given radius.
    float AddRun(float sum, engine::Vector2 center, float radius, uint32_t begin, uint32_t end) const;

    static constexpr int64_t kRowStride = int64_t{1} << 32;
    // The drops by cell key (rows, then columns), and their centres and radii in that order, each as an
    // array of its own so that four neighbours are one load.
    std::vector<Keyed> keyed_;
    std::vector<float> xs_, ys_, radii_;
    std::vector<int64_t> cellX_, cellY_;  // by the drops' places in the build
    // Open addressing, at most half full; a span with begin == end is free.
    std::vector<Span> spans_;
    size_t spanMask_ = 0;
    // Every cell's run as one array, row by row, when the cells around the drops are not many more than
    // the drops (a level's water): a look-up is then a read; otherwise the table above.
    struct Run {
        uint32_t begin = 0, end = 0;
    };
    std::vector<Run> dense_;
    CellBlock block_;
    float cellSize_ = 1.0f;
};

}  // namespace brimful
