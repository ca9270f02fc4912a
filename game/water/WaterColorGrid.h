#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/water/CellBlock.h"

namespace brimful {

// Which drop colours are present where, on a coarse grid made once per physics step. A drop whose
// neighbourhood holds only its own colour cannot change or be changed by its contacts, so it can leave
// out its neighbour query: in a settled glass of one colour that is almost every drop. The grid only
// ever errs towards "more colours here" (colours gained during the step are added, drops that leave
// are not taken out), so no query that could matter is skipped.
class WaterColorGrid {
public:
    // One drop as the grid sees it: where its collider's centre is, how far its collider reaches from
    // there, and its colour index.
    struct Entry {
        engine::Vector2 center;
        float radius = 0.0f;
        int colorIndex = 0;
    };

    // Starts over with these drops, for neighbour queries of the given radius.
    void Build(const std::vector<Entry>& drops, float queryRadius);
    // Notes a colour now present at a drop (a drop recoloured after the build).
    void Add(const Entry& drop);
    // Forgets everything: every question is answered "other colours may be near".
    void Clear();

    // Whether every drop a query of the built radius around center can find has colour colorIndex.
    bool OnlyColorNear(engine::Vector2 center, int colorIndex) const;
    // Whether every drop such a query can find has one of the colours of a set (ColorBit of each).
    bool OnlyColorsNear(engine::Vector2 center, uint64_t colors) const;
    // A colour's bit in a set of colours; colours beyond the grid's range share one bit.
    static uint64_t ColorBit(int colorIndex);
    // Colours the grid tells apart: 0 to kColors - 1.
    static constexpr int kColors = 63;

    // Whether the grid holds a build (Clear or no Build yet: false).
    bool Built() const { return built_; }

private:
    struct Cell {
        int64_t key = 0;
        uint64_t colors = 0;
        bool used = false;
    };
    int64_t CellOf(float v) const;
    // The colours of a cell as the dense array holds them, or nullptr when it lies outside it.
    uint64_t* DenseAt(int64_t cx, int64_t cy);
    const uint64_t* DenseAt(int64_t cx, int64_t cy) const;
    Cell* Find(int64_t key);
    const Cell* Find(int64_t key) const;
    Cell& Insert(int64_t key);
    // Drops that reach further than a cell: checked one by one.
    std::vector<Entry> wide_;
    // The cells around the drops of the build as one array, row by row, when it is not much larger than
    // the crowd (drops close together, as in a level): a look-up is then a read. Cells outside it, and
    // every cell of a build too spread out for it, are kept in the table cells_.
    std::vector<uint64_t> dense_;
    CellBlock block_;
    std::vector<Cell> cells_;
    size_t mask_ = 0;
    size_t used_ = 0;
    float cellSize_ = 1.0f;
    float queryRadius_ = 0.0f;
    bool built_ = false;
};

}  // namespace brimful
