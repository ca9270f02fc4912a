#include "game/water/WaterPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"

namespace brimful {

void WaterPicture::Box::Add(int ax0, int ay0, int ax1, int ay1) {
    if (Empty()) {
        x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
        return;
    }
    x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

void WaterPicture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_ && texture_) return;
    width_ = width;
    height_ = height;
    field_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Cell{0, 0, 0, 0});
    texture_ = engine::Texture::Create(width, height);
    texture_->SetName("Water picture");
    texture_->SetFilter(engine::FilterMode::Bilinear);
    touched_ = {};
    shown_ = {};
}

void WaterPicture::Begin(const engine::Rect& world) {
    if (!texture_) Resize(1, 1);
    world_ = world;
    pxPerUnitX_ = world.width > 0 ? static_cast<float>(width_) / world.width : 0.0f;
    pxPerUnitY_ = world.height > 0 ? static_cast<float>(height_) / world.height : 0.0f;
    if (!touched_.Empty())
        for (int y = touched_.y0; y <= touched_.y1; ++y)
            std::fill_n(field_.begin() + y * width_ + touched_.x0, touched_.x1 - touched_.x0 + 1,
                        Cell{0, 0, 0, 0});
    touched_ = {};
    splats_ = 0;
}

void WaterPicture::Add(engine::Vector2 position, float radius, engine::Color color,
                       const engine::Rect* clip) {
    if (pxPerUnitX_ <= 0 || pxPerUnitY_ <= 0 || radius <= 0) return;
    // Field coordinates of the centre (cell centres at half pixels) and the splat's reach in cells.
    const float cx = (position.x - world_.x) * pxPerUnitX_ - 0.5f;
    const float cy = (position.y - world_.y) * pxPerUnitY_ - 0.5f;
    const float rx = radius * splatScale * pxPerUnitX_;
    const float ry = radius * splatScale * pxPerUnitY_;
    int x0 = static_cast<int>(std::ceil(cx - rx)), x1 = static_cast<int>(std::floor(cx + rx));
    int y0 = static_cast<int>(std::ceil(cy - ry)), y1 = static_cast<int>(std::floor(cy + ry));
    if (clip) {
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
    touched_.Add(x0, y0, x1, y1);
    ++splats_;
    const float ix = 1.0f / (rx * rx), iy = 1.0f / (ry * ry);
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y) - cy;
        const float dy2 = dy * dy * iy;
        Cell* row = field_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) - cx;
            const float q = 1.0f - (dx * dx * ix + dy2);
            if (q <= 0.0f) continue;
            // A smooth bump: 1 at the centre, 0 with a flat tangent at the reach.
            const float k = q * q;
            Cell& c = row[x];
            c.w += k;
            c.r += color.r * k;
            c.g += color.g * k;
            c.b += color.b * k;
        }
    }
}

void WaterPicture::Build() {
    if (!texture_) return;
    engine::Color32* px = texture_->Pixels();
    // What was shown last time and is not drawn again goes clear.
    if (!shown_.Empty())
        for (int y = shown_.y0; y <= shown_.y1; ++y)
            std::fill_n(px + y * width_ + shown_.x0, shown_.x1 - shown_.x0 + 1, engine::Color32{0, 0, 0, 0});
    const float t0 = threshold, inv = edge > 0 ? 1.0f / edge : 1e6f;
    const float top = opacity * 255.0f;
    if (!touched_.Empty()) {
        for (int y = touched_.y0; y <= touched_.y1; ++y) {
            const Cell* row = field_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
            engine::Color32* out = px + static_cast<size_t>(y) * static_cast<size_t>(width_);
            for (int x = touched_.x0; x <= touched_.x1; ++x) {
                const Cell& c = row[x];
                if (c.w <= t0) continue;
                float a = (c.w - t0) * inv;
                a = a >= 1.0f ? 1.0f : a * a * (3.0f - 2.0f * a);
                // The thin band just inside the surface is lighter, which reads as the water's edge.
                const float lift = a < 1.0f ? 0.25f * (1.0f - a) : 0.0f;
                const float iw = 1.0f / c.w;
                auto ch = [&](float v) {
                    v = v * iw;
                    v += (1.0f - v) * lift;
                    return static_cast<uint8_t>(v >= 1.0f   ? 255
                                                : v <= 0.0f ? 0
                                                            : static_cast<int>(v * 255.0f + 0.5f));
                };
                out[x] = {ch(c.r), ch(c.g), ch(c.b), static_cast<uint8_t>(a * top + 0.5f)};
            }
        }
    }
    shown_ = touched_;
    texture_->Apply();
}

}  // namespace brimful
