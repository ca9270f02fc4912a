#include "game/substance/CollidableChunk.h"

#include <algorithm>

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
    // New runs: the collider follows them at the next step, whatever it knew.
    colliderChanged = true;
    knownHollow_ = refreshedHollow_ = false;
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
    const int32_t d0 = first - 1, d1 = last + 1;
    if (column.Ranges.size() == 1 && column.Ranges[0].Min <= column.Ranges[0].Max) {
        // One run, as most columns hold: the passes below give exactly this, worked out at once.
        const Range r = column.Ranges[0];
        std::vector<Range>& runs = column.Ranges;
        if (r.Min < d0 && d1 < r.Max) {
            runs[0] = {r.Min, d0};
            runs.emplace_back(d1, r.Max);
        } else if (d0 <= r.Min && r.Max <= d1) {
            runs.clear();
            if (r.Min == d0) runs.emplace_back(d0, d0);
            if (r.Max == d1) runs.emplace_back(d1, d1);
        } else if (r.Min < d0 && d0 < r.Max && r.Max <= d1) {
            runs[0] = {r.Min, d0};
            if (r.Max == d1) runs.emplace_back(d1, d1);
        } else if (d0 <= r.Min && r.Min < d1 && d1 < r.Max) {
            runs[0] = {d1, r.Max};
            if (r.Min == d0) runs.emplace_back(d0, d0);
        } else {
            return false;
        }
        return true;
    }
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

void CollidableChunk::EditRows(int32_t x, int32_t first, int32_t last, DestructionMode mode) {
    Column& column = columns[static_cast<size_t>(x)];
    if (mode == DestructionMode::BUILD) {
        if (column.SumRange({first, last})) colliderChanged = true;
        knownHollow_ = false;
    } else {
        if (DeleteRows(column, first, last)) colliderChanged = true;
        knownHollow_ = true;
    }
}

bool CollidableChunk::Paint(const RectInt& r, const PaintingParameters& pp) {
    const bool touched = PaintableChunk::Paint(r, pp);
    if (pp.DestructionMode == DestructionMode::NONE) return touched;
    const engine::Texture* texture = ChunkTexture().get();
    if (!texture) return touched;
    RectInt area;
    IntRectExtensions::Intersects(r, {0, 0, texture->Width(), texture->Height()}, area);
    for (int32_t x = area.xMin(); x < area.xMax(); ++x)
        EditRows(x, area.yMin(), area.yMax() - 1, pp.DestructionMode);
    return touched;
}

bool CollidableChunk::PaintColumns(int32_t x0, int32_t y0, std::span<const Range> rows,
                                   const PaintingParameters& pp) {
    const bool touched = PaintableChunk::PaintColumns(x0, y0, rows, pp);
    if (pp.DestructionMode == DestructionMode::NONE) return touched;
    const engine::Texture* texture = ChunkTexture().get();
    if (!texture) return touched;
    const int32_t w = std::min(texture->Width(), static_cast<int32_t>(columns.size())), h = texture->Height();
    const int32_t kEnd = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(rows.size()), static_cast<int64_t>(w) - x0));
    for (int32_t k = std::max(0, -x0); k < kEnd; ++k) {
        const int32_t first = std::max(rows[static_cast<size_t>(k)].Min - y0, 0),
                      last = std::min(rows[static_cast<size_t>(k)].Max - y0, h - 1);
        if (first <= last) EditRows(x0 + k, first, last, pp.DestructionMode);
    }
    return touched;
}

void CollidableChunk::Step() {
    PaintableChunk::Step();
    if (!colliderChanged) return;
    colliderChanged = false;
    // A collider that only tells whether the whole chunk is solid has nothing new to say when the chunk
    // was already known hollow at its last refresh and only lost rows since.
    if (!chunkCollider || !TextureSource()) return;
    if (knownHollow_ && refreshedHollow_ && chunkCollider->FollowsFullSolidityOnly()) return;
    chunkCollider->UpdateColliders(columns, *TextureSource());
    refreshedHollow_ = knownHollow_;
}

bool CollidableChunk::IsOccupiedAt(Vector2Int at) {
    if (at.x < 0 || at.x >= static_cast<int32_t>(columns.size())) return false;
    return columns[static_cast<size_t>(at.x)].isWithin(at.y);
}

}  // namespace brimful
