/*
 * Turns a frame's drops into one smooth water surface, worked out on the CPU. A frame runs as
 * Begin, an Add for each drop, then Build: Add only clips and queues a splat and marks the tiles
 * it covers, while Build sums the queue into the float planes and converts those tiles to pixels.
 * The tile marks outlive Build, because the next Begin uses them to find what to zero. A second
 * mask remembers which texture tiles hold water, so that tiles the water has left are blanked.
 */
#include "game/water/WaterPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace brimful {

void WaterPicture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_ && texture_) return;
    width_ = width;
    height_ = height;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (auto* plane : {&w_, &r_, &g_, &b_})
        plane->assign(cells, 0.0f);
    texture_ = engine::Texture::Create(width, height);
    texture_->SetName("Water picture");
    texture_->SetFilter(engine::FilterMode::Bilinear);
    // Rounded up, so a partial tile covers the remainder: a width of 100 gives 7 tiles, the last 4
    // cells wide. The tile loops cut their ranges at the field's edge for this reason.
    tilesX_ = (width + kTile - 1) / kTile;
    tilesY_ = (height + kTile - 1) / kTile;
    touched_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
    shown_ = touched_;
}

void WaterPicture::ClearTile(int tile) {
    const int tx = tile % tilesX_, ty = tile / tilesX_;
    const int x0 = tx * kTile, x1 = std::min(width_, x0 + kTile);
    const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
    for (auto* plane : {&w_, &r_, &g_, &b_})
        for (int y = y0; y < y1; ++y)
            std::fill(plane->begin() + y * width_ + x0, plane->begin() + y * width_ + x1, 0.0f);
}

void WaterPicture::Begin(const engine::Rect& world) {
    if (!texture_) Resize(1, 1);
    world_ = world;
    // An empty world rectangle gives a scale of 0, which makes Add ignore every drop.
    pxPerUnitX_ = world.width > 0 ? static_cast<float>(width_) / world.width : 0.0f;
    pxPerUnitY_ = world.height > 0 ? static_cast<float>(height_) / world.height : 0.0f;
    for (size_t t = 0; t < touched_.size(); ++t)
        if (touched_[t]) {
            ClearTile(static_cast<int>(t));
            touched_[t] = 0;
        }
    splats_ = 0;
    splatList_.clear();
}

void WaterPicture::Add(engine::Vector2 position, float radius, engine::Color color,
                       const engine::Rect* clip) {
    // Also keeps the reciprocals stored below from dividing by zero.
    if (pxPerUnitX_ <= 0 || pxPerUnitY_ <= 0 || radius <= 0) return;
    // Field coordinates of the centre (cell centres at half pixels) and the splat's reach in cells.
    const float cx = (position.x - world_.x) * pxPerUnitX_ - 0.5f;
    const float cy = (position.y - world_.y) * pxPerUnitY_ - 0.5f;
    const float rx = radius * splatScale * pxPerUnitX_;
    const float ry = radius * splatScale * pxPerUnitY_;
    // Only cells whose centres lie within reach: at 10 cells per unit, a drop 0.25 from the left
    // edge has cx = 2.0, and a reach of 1.8 cells gives columns 1 to 3.
    int x0 = static_cast<int>(std::ceil(cx - rx)), x1 = static_cast<int>(std::floor(cx + rx));
    int y0 = static_cast<int>(std::ceil(cy - ry)), y1 = static_cast<int>(std::floor(cy + ry));
    if (clip) {
        // The clip cuts the box of cells and leaves the centre and reach alone, so the splat is
        // cut off at the border, not squeezed.
        x0 = std::max(x0, static_cast<int>(std::ceil((clip->x - world_.x) * pxPerUnitX_ - 0.5f)));
        y0 = std::max(y0, static_cast<int>(std::ceil((clip->y - world_.y) * pxPerUnitY_ - 0.5f)));
        x1 = std::min(x1,
                      static_cast<int>(std::floor((clip->x + clip->width - world_.x) * pxPerUnitX_ - 0.5f)));
        y1 = std::min(y1,
                      static_cast<int>(std::floor((clip->y + clip->height - world_.y) * pxPerUnitY_ - 0.5f)));
    }
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    // Marks the whole box, corners included. Draw writes nothing outside it, so clearing and
    // thresholding by tile miss no cell.
    for (int ty = y0 / kTile; ty <= y1 / kTile; ++ty)
        for (int tx = x0 / kTile; tx <= x1 / kTile; ++tx)
            touched_[static_cast<size_t>(ty * tilesX_ + tx)] = 1;
    ++splats_;
    splatList_.push_back({cx, cy, 1.0f / (rx * rx), 1.0f / (ry * ry), x0, y0, x1, y1, color});
}

void WaterPicture::Draw(const Splat& sp) {
    const float cx = sp.cx, cy = sp.cy, ix = sp.ix, iy = sp.iy;
    const int x0 = sp.x0, y0 = sp.y0, x1 = sp.x1, y1 = sp.y1;
    const engine::Color color = sp.color;
    const int n = x1 - x0 + 1;
    dx2_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float dx = static_cast<float>(x0 + i) - cx;
        dx2_[static_cast<size_t>(i)] = dx * dx * ix;
    }
    k_.resize(static_cast<size_t>(n));
    const float* dx2 = dx2_.data();
    float* k = k_.data();
    const float cr = color.r, cg = color.g, cb = color.b;
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) - cy;
        const float rest = 1.0f - dy * dy * iy;
        if (rest <= 0.0f) continue;
        // A smooth bump: 1 at the centre, 0 with a flat tangent at the reach.
        for (int i = 0; i < n; ++i) {
            // Without the clamp, squaring would turn negative values beyond the reach into
            // positive weight. Halfway to the reach the weight is (1 - 0.25)² = 0.5625.
            const float q = std::max(rest - dx2[i], 0.0f);
            k[i] = q * q;
        }
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x0);
        float* __restrict w = w_.data() + at;
        float* __restrict r = r_.data() + at;
        float* __restrict g = g_.data() + at;
        float* __restrict b = b_.data() + at;
        for (int i = 0; i < n; ++i)
            w[i] += k[i];
        for (int i = 0; i < n; ++i)
            r[i] += cr * k[i];
        for (int i = 0; i < n; ++i)
            g[i] += cg * k[i];
        for (int i = 0; i < n; ++i)
            b[i] += cb * k[i];
    }
}

void WaterPicture::ThresholdTile(int tile) {
    const int tx = tile % tilesX_, ty = tile / tilesX_;
    const int x0 = tx * kTile, x1 = std::min(width_, x0 + kTile);
    const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
    // An edge of 0 becomes a very steep ramp, in effect a hard border.
    const float t0 = threshold, inv = edge > 0 ? 1.0f / edge : 1e6f;
    const float top = opacity * 255.0f;
    engine::Color32* px = texture_->Pixels();
    for (int y = y0; y < y1; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_);
        const float *w = w_.data() + at, *r = r_.data() + at, *g = g_.data() + at, *b = b_.data() + at;
        engine::Color32* out = px + at;
        for (int x = x0; x < x1; ++x) {
            const float cw = w[x];
            if (cw <= t0) {
                out[x] = {0, 0, 0, 0};
                continue;
            }
            // Smoothstep over the edge band: with threshold 0.4 and edge 0.3, a weight of 0.475
            // gives 0.25, eased to about 0.156, and at opacity 0.92 an alpha of 37.
            float a = (cw - t0) * inv;
            a = a >= 1.0f ? 1.0f : a * a * (3.0f - 2.0f * a);
            // The thin band just inside the surface is lighter, which reads as the water's edge.
            const float lift = 0.25f * (1.0f - a);
            // Dividing by the weight turns the summed colour back into an average; s and l
            // together then mix in up to a quarter of white and round to the nearest byte.
            const float s = (1.0f - lift) * 255.0f / cw, l = lift * 255.0f + 0.5f;
            auto ch = [&](float v) {
                const float o = v * s + l;
                return static_cast<uint8_t>(o >= 255.0f ? 255 : o <= 0.0f ? 0 : static_cast<int>(o));
            };
            out[x] = {ch(r[x]), ch(g[x]), ch(b[x]), static_cast<uint8_t>(a * top + 0.5f)};
        }
    }
}

void WaterPicture::Build() {
    if (!texture_) return;
    // Drops come in any order; a counting sort by band of tile rows keeps the field's rows in cache.
    bandCount_.assign(static_cast<size_t>(tilesY_) + 1, 0);
    // Counted one slot up, so that the running sum leaves each band's start in its own slot: bands
    // of 2, 0 and 3 splats give 0, 2, 2, 5, and band 2 starts at 2.
    for (const Splat& sp : splatList_)
        ++bandCount_[static_cast<size_t>(sp.y0 / kTile) + 1];
    for (size_t i = 1; i < bandCount_.size(); ++i)
        bandCount_[i] += bandCount_[i - 1];
    sorted_.resize(splatList_.size());
    for (const Splat& sp : splatList_)
        sorted_[static_cast<size_t>(bandCount_[static_cast<size_t>(sp.y0 / kTile)]++)] = sp;
    // Every splat must be in the field before any tile is thresholded, since neighbours add to the
    // same cells.
    for (const Splat& sp : sorted_)
        Draw(sp);
    splatList_.clear();
    engine::Color32* px = texture_->Pixels();
    for (size_t t = 0; t < touched_.size(); ++t) {
        if (touched_[t]) {
            ThresholdTile(static_cast<int>(t));
        } else if (shown_[t]) {
            // Shown last time and not drawn again: clear.
            const int tx = static_cast<int>(t) % tilesX_, ty = static_cast<int>(t) / tilesX_;
            const int x0 = tx * kTile, x1 = std::min(width_, x0 + kTile);
            const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
            for (int y = y0; y < y1; ++y)
                std::fill(px + y * width_ + x0, px + y * width_ + x1, engine::Color32{0, 0, 0, 0});
        }
    }
    // Kept as a copy because the next Begin resets touched_.
    shown_ = touched_;
    texture_->Apply();
}

}  // namespace brimful
