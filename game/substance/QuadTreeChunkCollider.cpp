#include "game/substance/QuadTreeChunkCollider.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "game/substance/ITextureSource.h"

namespace brimful {

namespace {

enum class Fill { Empty, Solid, Mixed };

// How the rows y0 ... y1 of one column are covered by its runs. Runs may overlap and are not sorted, so
// a row range is solid when the union of the runs' parts inside it leaves no gap.
Fill ColumnFill(const Column& column, int y0, int y1) {
    bool any = false;
    for (const Range& r : column.Ranges) {
        if (r.Max < y0 || r.Min > y1 || r.Min > r.Max) continue;
        if (r.Min <= y0 && r.Max >= y1) return Fill::Solid;
        any = true;
    }
    if (!any) return Fill::Empty;
    // No single run covers the rows: sort the clipped parts and look for a gap.
    std::array<Range, 16> small;
    std::vector<Range> large;
    size_t n = 0;
    for (const Range& r : column.Ranges) {
        if (r.Max < y0 || r.Min > y1 || r.Min > r.Max) continue;
        const Range part{std::max(r.Min, y0), std::min(r.Max, y1)};
        if (n < small.size())
            small[n] = part;
        else
            large.push_back(part);
        ++n;
    }
    if (n > small.size()) large.insert(large.begin(), small.begin(), small.end());
    Range* first = n > small.size() ? large.data() : small.data();
    std::sort(first, first + n, [](const Range& a, const Range& b) { return a.Min < b.Min; });
    int reached = y0 - 1;
    for (size_t i = 0; i < n; ++i) {
        if (first[i].Min > reached + 1) return Fill::Mixed;
        reached = std::max(reached, first[i].Max);
    }
    return reached >= y1 ? Fill::Solid : Fill::Mixed;
}

}  // namespace

void QuadTreeChunkCollider::QuadTreeToRect(const std::vector<Column>& chunk, int x, int y, int sizeX,
                                           int sizeY) {
    if (sizeX <= 0 || sizeY <= 0) return;
    // Column by column, stopping as soon as both solid and empty pixels were seen: only a block solid
    // throughout gives a rectangle. Whole runs are compared with the block's rows rather than each pixel.
    bool solid = false, empty = false;
    for (int i = x; i < x + sizeX; ++i) {
        const Fill f = i >= 0 && i < static_cast<int>(chunk.size())
                           ? ColumnFill(chunk[static_cast<size_t>(i)], y, y + sizeY - 1)
                           : Fill::Empty;
        if (f == Fill::Mixed) return;
        (f == Fill::Solid ? solid : empty) = true;
        if (solid && empty) return;
    }
    if (solid && !empty)
        rects.push_back({static_cast<float>(x) / PPU, static_cast<float>(y) / PPU,
                         static_cast<float>(sizeX) / PPU, static_cast<float>(sizeY) / PPU});
}

void QuadTreeChunkCollider::UpdateColliders(const std::vector<Column>& pixelData,
                                            ITextureSource& textureSource) {
    PPU = static_cast<float>(textureSource.PPU());
    const std::shared_ptr<engine::Texture> texture = textureSource.Texture();
    const int sizeX = texture ? texture->Width() : 0, sizeY = texture ? texture->Height() : 0;
    rects.clear();
    if (!colls) colls = GetComponent<engine::BoxCollider2D>();
    QuadTreeToRect(pixelData, 0, 0, sizeX, sizeY);
    engine::BoxCollider2D* box = colls.Get();
    // The managed box ends disabled unless a rectangle matches it; it is switched only when its state
    // changes, so that a refresh that finds the same answer costs the physics nothing.
    bool keep = false;
    for (const engine::Rect& rect : rects) {
        const engine::Vector2 centre = rect.center(), size = rect.size();
        if (box && (box->Offset() - centre).SqrMagnitude() < 1e-10f &&
            (box->Size() - size).SqrMagnitude() < 1e-10f) {
            keep = true;
            continue;
        }
        if (box) box->SetEnabled(false);
        box = gameObject()->AddComponent<engine::BoxCollider2D>();
        box->SetOffset(centre);
        box->SetSize(size);
        colls = box;
        keep = true;
    }
    if (box && box->Enabled() != keep) box->SetEnabled(keep);
}

}  // namespace brimful
