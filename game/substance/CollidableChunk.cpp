#include "game/substance/CollidableChunk.h"

#include "engine/render/Texture.h"
#include "game/substance/IChunkCollider.h"
#include "game/substance/ITextureSource.h"
#include "game/substance/IntRectExtensions.h"

namespace brimful {

void CollidableChunk::Init() {
    PaintableChunk::Init();
    chunkCollider = GetComponent<IChunkCollider>();
    BuildColumns();
}

void CollidableChunk::Init(std::span<const engine::Color32> raw) {
    PaintableChunk::Init(raw);
    chunkCollider = GetComponent<IChunkCollider>();
    BuildColumns();
}

void CollidableChunk::BuildColumns() {
    columns.clear();
    const engine::Texture* texture = ChunkTexture().get();
    if (!texture) return;
    const int w = texture->Width(), h = texture->Height();
    const engine::Color32* pixels = texture->Pixels();
    columns.reserve(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        Column& column = columns.emplace_back(x);
        // Room for the runs a few cuts make, so that the first erases do not grow every column.
        column.Ranges.reserve(4);
        const engine::Color32* p = pixels + x;
        int y = 0;
        while (y < h) {
            const int start = y;
            while (
                y<h&& static_cast<float>(p[static_cast<size_t>(y) * static_cast<size_t>(w)].a)> AlphaTreshold)
                ++y;
            if (y > start) column.AddRange(start, y - 1);
            ++y;  // the row after the first non-solid one
        }
    }
}

bool CollidableChunk::DeleteRows(Column& column, int32_t first, int32_t last) {
    // The column is told the rows just outside the cleared ones, which it keeps in the runs it splits or
    // cuts. Two faults of a single pass are mended here, so that the runs always describe the pixels
    // that are left: a split ends the pass, so a later run overlapping the first (runs overlap after
    // merges) would keep cleared rows, and is cut by another pass; and a run lying within the bounds is
    // removed whole, bound rows included, which are put back as runs of their own.
    const int32_t below = first - 1, above = last + 1;
    const bool hadBelow = column.isWithin(below), hadAbove = column.isWithin(above);
    bool changed = false;
    while (column.DelRange({below, above}))
        changed = true;
    if (!changed) return false;
    if (hadBelow && !column.isWithin(below)) column.AddRange(below, below);
    if (hadAbove && !column.isWithin(above)) column.AddRange(above, above);
    return true;
}

bool CollidableChunk::Paint(const RectInt& r, const PaintingParameters& pp) {
    const bool touched = PaintableChunk::Paint(r, pp);
    if (pp.DestructionMode == DestructionMode::NONE) return touched;
    const engine::Texture* texture = ChunkTexture().get();
    if (!texture) return touched;
    RectInt area;
    IntRectExtensions::Intersects(r, {0, 0, texture->Width(), texture->Height()}, area);
    for (int32_t x = area.xMin(); x < area.xMax(); ++x) {
        Column& column = columns[static_cast<size_t>(x)];
        if (pp.DestructionMode == DestructionMode::BUILD) {
            if (column.SumRange({area.yMin(), area.yMax() - 1})) colliderChanged = true;
        } else if (DeleteRows(column, area.yMin(), area.yMax() - 1)) {
            colliderChanged = true;
        }
    }
    return touched;
}

void CollidableChunk::Step() {
    PaintableChunk::Step();
    if (!colliderChanged) return;
    if (chunkCollider && TextureSource()) chunkCollider->UpdateColliders(columns, *TextureSource());
    colliderChanged = false;
}

bool CollidableChunk::IsOccupiedAt(Vector2Int at) {
    if (at.x < 0 || at.x >= static_cast<int32_t>(columns.size())) return false;
    return columns[static_cast<size_t>(at.x)].isWithin(at.y);
}

}  // namespace brimful
