/*
 * Cuts one chunk's window out of a larger picture, shows it as a sprite and clears pixels in it on
 * request. Both Init forms end in Setup, which builds the texture and sprite; only the raw form
 * opens the pixels to painting. Paint and PaintColumns write straight into the texture's memory
 * and widen one dirty rectangle, which Step uploads and resets on the next update. IsOccupied
 * reads the same memory, so it sees a paint before the upload.
 */
#include "game/substance/PaintableChunk.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/substance/IntRectExtensions.h"
#include "game/substance/SingleTextureSource.h"

namespace brimful {

void PaintableChunk::Init() {
    const engine::Texture* source = originalTexture.get();
    if (!source) {
        engine::Log::Warning("Paintable chunk " + gameObject()->Name() + " has no source picture");
        Setup(nullptr, 0, 0, false);
        return;
    }
    Setup(source->Pixels(), source->Width(), source->Height(), false);
}

void PaintableChunk::Init(std::span<const engine::Color32> raw) {
    const int32_t rowLength = originalTexture ? originalTexture->Width() : 0;
    // The raw pixels must fill whole rows of the source picture, since its width is the row
    // stride. When they do not, the chunk starts clear but still takes paint, because raw is
    // passed as true.
    if (!originalTexture ||
        raw.size() < static_cast<size_t>(rowLength) * static_cast<size_t>(originalTexture->Height())) {
        engine::Log::Warning("Paintable chunk " + gameObject()->Name() +
                             ": the raw pixels do not cover its source picture; it starts clear");
        Setup(nullptr, 0, 0, true);
        return;
    }
    Setup(raw.data(), rowLength, originalTexture->Height(), true);
}

void PaintableChunk::Setup(const engine::Color32* source, int32_t rowLength, int32_t sourceHeight, bool raw) {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    ChunkRenderer = renderer;
    auto* single = GetComponent<SingleTextureSource>();
    // A SingleTextureSource wins over another texture source on the same object.
    textureSource_ = single ? static_cast<ITextureSource*>(single) : GetComponent<ITextureSource>();

    texture_ = engine::Texture::Create(size.x, size.y);
    engine::Color32* pixels = texture_->Pixels();
    // The chunk's window of the source, row by row; parts outside the source stay clear.
    if (source) {
        // Clamping x1 to at least x0 keeps the copied length from going negative when the window
        // lies beyond the source. With a source 100 pixels wide and a window of 64 ... 127, x0 is
        // 64 and x1 is 100, so 36 pixels per row are copied.
        const int32_t x0 = std::clamp(minIndex.x, 0, rowLength),
                      x1 = std::clamp(maxIndex.x + 1, x0, rowLength);
        const int32_t y0 = std::clamp(minIndex.y, 0, sourceHeight),
                      y1 = std::clamp(maxIndex.y + 1, y0, sourceHeight);
        for (int32_t y = y0; y < y1; ++y)
            std::memcpy(pixels + (x0 - minIndex.x) + static_cast<size_t>(y - minIndex.y) * texture_->Width(),
                        source + x0 + static_cast<size_t>(y) * static_cast<size_t>(rowLength),
                        static_cast<size_t>(x1 - x0) * sizeof(engine::Color32));
    }
    texture_->SetFilter(engine::FilterMode::Point);
    texture_->SetName(gameObject()->Name());
    texture_->Apply();
    if (textureSource_) {
        textureSource_->SetTexture(texture_);
        textureSource_->SetPPU(PixelsPerUnit);
    }
    if (renderer) {
        if (raw) renderer->SetEnabled(true);
        // Created after the source has received its PPU, since the sprite is scaled by what the
        // source reports back.
        renderer->sprite = engine::Sprite::Create(
            texture_, {0.0f, 0.0f},
            static_cast<float>(textureSource_ ? textureSource_->PPU() : PixelsPerUnit));
        if (textureSource_) textureSource_->SetUpToRenderer(*renderer);
        renderer->sortingLayerID = SortingLayerID;
    }
    // nativeArr points into memory owned by texture_, which the chunk keeps. A chunk never set up
    // from raw pixels keeps width and height 0, so every paint rectangle is clipped to nothing.
    if (raw) {
        width = texture_->Width();
        height = texture_->Height();
        nativeArr = pixels;
    }
    painted = false;
    dirty_ = {};
}

bool PaintableChunk::Paint(const RectInt& r, const PaintingParameters& pp) {
    if (pp.PaintingMode == PaintingMode::NONE) return false;
    RectInt area;
    // From here on area lies inside the texture, which the unchecked pointer writes below depend
    // on.
    IntRectExtensions::Intersects(r, {0, 0, width, height}, area);
    if (area.width == 0 || area.height == 0) return false;
    if (pp.PaintingMode == PaintingMode::REPLACE_COLOR) {
        // The colour of the request is not used: painted pixels become clear.
        for (int32_t x = area.xMin(); x < area.xMax(); ++x) {
            engine::Color32* p =
                nativeArr + x + static_cast<size_t>(area.yMin()) * static_cast<size_t>(width);
            for (int32_t y = area.yMin(); y < area.yMax(); ++y, p += width)
                *p = engine::Color32{0, 0, 0, 0};
        }
    }
    // The first paint since an upload replaces the rectangle, as merging with the empty one would
    // stretch it to the origin. Later ones take the union: (2, 2, 3, 3) and (8, 1, 2, 2) give (2,
    // 1, 8, 4).
    if (!painted) {
        dirty_ = area;
    } else {
        const int32_t x0 = std::min(dirty_.xMin(), area.xMin()), y0 = std::min(dirty_.yMin(), area.yMin());
        dirty_ = {x0, y0, std::max(dirty_.xMax(), area.xMax()) - x0,
                  std::max(dirty_.yMax(), area.yMax()) - y0};
    }
    painted = true;
    return true;
}

namespace {

// Whether value(0 ... n - 1) first never rises and then never falls (a valley; bottom: the index where it
// stops falling) or, with the comparisons turned, first never falls and then never rises (a peak).
template <class Value>
bool Unimodal(int32_t n, Value value, bool valley, int32_t& bottom) {
    // Equal neighbours pass in both directions, so flat stretches are allowed. As a valley, 5, 3,
    // 3, 4 passes with bottom 2, while 5, 3, 4, 2 fails at the last step.
    const auto ordered = [valley](int32_t a, int32_t b) { return valley ? a <= b : a >= b; };
    int32_t i = 0;
    while (i + 1 < n && ordered(value(i + 1), value(i)))
        ++i;
    bottom = i;
    while (i + 1 < n && ordered(value(i), value(i + 1)))
        ++i;
    return i + 1 >= n;
}

}  // namespace

bool PaintableChunk::PaintColumns(int32_t x0, int32_t y0, std::span<const Range> rows,
                                  const PaintingParameters& pp) {
    if (pp.PaintingMode == PaintingMode::NONE || !nativeArr) return false;
    // Entries left or right of the chunk are skipped. With width 64, x0 = -3 starts at entry 3,
    // and x0 = 60 stops before entry 4. A brush wholly outside makes n zero or negative, and the
    // call returns false.
    const int32_t kBegin = std::max(0, -x0);
    const int32_t kEnd = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(rows.size()), static_cast<int64_t>(width) - x0));
    // Rows of column k (from kBegin) within the chunk: low(k) ... high(k).
    const auto low = [&](int32_t k) { return std::max(rows[static_cast<size_t>(kBegin + k)].Min - y0, 0); };
    // Only one end of each range is clamped on each side, so a column outside the chunk comes out
    // with low above high and counts as empty: with height 64 and y0 = 100, rows 170 ... 180 give
    // 70 and 63.
    const auto high = [&](int32_t k) {
        return std::min(rows[static_cast<size_t>(kBegin + k)].Max - y0, height - 1);
    };
    const int32_t n = kEnd - kBegin;
    // Column bounds are counted from kBegin and rows from the chunk's bottom; empty columns do not
    // widen them.
    int32_t xFirst = -1, xLast = -1, yFirst = 0, yLast = -1;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t lo = low(k), hi = high(k);
        if (lo > hi) continue;
        if (xFirst < 0) {
            xFirst = k;
            yFirst = lo;
            yLast = hi;
        }
        xLast = k;
        yFirst = std::min(yFirst, lo);
        yLast = std::max(yLast, hi);
    }
    if (xFirst < 0) return false;
    if (pp.PaintingMode == PaintingMode::REPLACE_COLOR) {
        const engine::Color32 clear{0, 0, 0, 0};
        engine::Color32* origin = nativeArr + (x0 + kBegin);
        int32_t m = 0, t = 0;
        if (Unimodal(n, low, true, m) && Unimodal(n, high, false, t)) {
            // The columns holding a row are those whose low end is at or below it (one stretch, as the
            // low ends form a valley) and whose high end is at or above it (one stretch too, the high
            // ends forming a peak): so each row is one span, found by moving its four ends as the rows
            // rise, and written along the row as the texture lies in memory.
            int32_t p = m, q = m, s = 0, e = n - 1;
            // For lows 2, 0, 1 and highs 3, 5, 4, row 0 clears column 1, row 1 columns 1 ... 2,
            // rows 2 and 3 all three, row 4 columns 1 ... 2 and row 5 column 1. Each end moves one
            // way only, so finding the spans costs about rows plus columns, not their product.
            for (int32_t y = low(m); y <= high(t); ++y) {
                while (p > 0 && low(p - 1) <= y)
                    --p;
                while (q + 1 < n && low(q + 1) <= y)
                    ++q;
                while (s <= e && high(s) < y)
                    ++s;
                while (e >= s && high(e) < y)
                    --e;
                const int32_t first = std::max(p, s), last = std::min(q, e);
                if (first <= last)
                    std::fill(origin + static_cast<size_t>(y) * static_cast<size_t>(width) + first,
                              origin + static_cast<size_t>(y) * static_cast<size_t>(width) + last + 1, clear);
            }
        } else {
            // Other outlines can split a row into several spans, so each column is cleared on its
            // own.
            for (int32_t k = 0; k < n; ++k) {
                engine::Color32* c = origin + k;
                for (int32_t y = low(k), hi = high(k); y <= hi; ++y)
                    c[static_cast<size_t>(y) * static_cast<size_t>(width)] = clear;
            }
        }
    }
    // xFirst counts from kBegin, so both offsets are added back to get chunk columns.
    const RectInt area{x0 + kBegin + xFirst, yFirst, xLast - xFirst + 1, yLast - yFirst + 1};
    if (!painted) {
        dirty_ = area;
    } else {
        const int32_t ax = std::min(dirty_.xMin(), area.xMin()), ay = std::min(dirty_.yMin(), area.yMin());
        dirty_ = {ax, ay, std::max(dirty_.xMax(), area.xMax()) - ax,
                  std::max(dirty_.yMax(), area.yMax()) - ay};
    }
    painted = true;
    return true;
}

void PaintableChunk::Step() {
    // Paints between two steps share one upload, and an untouched chunk uploads nothing.
    if (!painted) return;
    // Only the rectangle around the painted pixels goes to the device.
    if (texture_) texture_->ApplyRect(dirty_.x, dirty_.y, dirty_.width, dirty_.height);
    dirty_ = {};
    painted = false;
}

bool PaintableChunk::IsOccupied(Vector2Int point) {
    // Points outside the texture count as empty; the bounds test must come first, since a negative
    // or too large x would otherwise index another row or leave the buffer.
    if (!nativeArr || point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return false;
    return nativeArr[point.x + static_cast<size_t>(point.y) * static_cast<size_t>(width)].a != 0;
}

}  // namespace brimful
