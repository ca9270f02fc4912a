#pragma once

#include <cstdint>
#include <vector>

#include "game/substance/Column.h"
#include "game/substance/PaintableChunk.h"

namespace brimful {

class IChunkCollider;

// A paintable chunk that also keeps, per pixel column, the runs of its solid pixels, edits them in place
// as brushes destroy or build, and hands them to its collider builder once per frame when they changed.
class CollidableChunk : public PaintableChunk {
public:
    BRIMFUL_COMPONENT(CollidableChunk)

    // A pixel is solid when its alpha byte is above this.
    float AlphaTreshold = 0.01f;
    // One column per pixel column of the chunk texture, index = x.
    std::vector<Column> columns;
    // The collider builder on the chunk object, found at initialisation (lives as long as the chunk).
    IChunkCollider* chunkCollider = nullptr;
    // The runs changed since the last collider refresh.
    bool colliderChanged = true;

    void Init() override;
    void Init(std::span<const engine::Color32> raw) override;
    // The chunk paint, then the rows of r destroyed or built in the columns whatever the paint did.
    bool Paint(const RectInt& r, const PaintingParameters& pp) override;
    // The same for several brush columns at once.
    bool PaintColumns(int32_t x0, int32_t y0, std::span<const Range> rows,
                      const PaintingParameters& pp) override;
    // The upload, then the collider refresh when the runs changed.
    void Step() override;
    // Whether a run of column at.x holds row at.y (false for a column outside the chunk).
    virtual bool IsOccupiedAt(Vector2Int at);

private:
    void BuildColumns();
    // Destroys or builds the rows first ... last (within the chunk) of column x.
    void EditRows(int32_t x, int32_t first, int32_t last, DestructionMode mode);
    // Clears the rows first ... last of the column; true when it changed.
    static bool DeleteRows(Column& column, int32_t first, int32_t last);

    // Some pixel of the chunk is surely not solid: rows were destroyed and none built since.
    bool knownHollow_ = false;
    // The chunk was known hollow at the last collider refresh.
    bool refreshedHollow_ = false;
};

}  // namespace brimful
