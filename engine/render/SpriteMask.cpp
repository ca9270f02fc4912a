/*
 * Finds the box of a sprite's pixels whose alpha passes the cut-off and carries it into world
 * space. WorldBounds takes the pixel box from OpaquePixelRect, shifts it into the sprite's local
 * units and boxes its four transformed corners. The pixel scan walks the sprite's whole rectangle,
 * so its result is kept with the sprite, texture version and cut-off it came from and reused while
 * these three match.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Texture.h"

namespace engine {

Rect SpriteMask::OpaquePixelRect() const {
    if (!sprite || !sprite->texture()) return {};
    const Texture& tex = *sprite->texture();
    if (cachedSprite_ == sprite.get() && cachedVersion_ == tex.Version() && cachedCutoff_ == alphaCutoff)
        return cachedOpaque_;
    const Rect& r = sprite->rect();
    Rect out;
    if (tex.IsRenderTarget()) {
        out = r;  // no pixels in memory: the whole rectangle
    } else {
        int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
        // The box starts inside out, so a scan that finds no pixel leaves maxX below minX and the
        // result stays empty.
        int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
        // The default cut-off 0.2 gives 51, so alpha 52 is the lowest that counts as inside.
        const int cut = static_cast<int>(alphaCutoff * 255.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (tex.GetPixel(x, y).a > cut) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
        if (maxX >= minX && maxY >= minY)
            out = {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
                   static_cast<float>(maxY - minY + 1)};
    }
    cachedSprite_ = sprite.get();
    cachedVersion_ = tex.Version();
    cachedCutoff_ = alphaCutoff;
    cachedOpaque_ = out;
    return out;
}

Rect SpriteMask::WorldBounds() const {
    Rect px = OpaquePixelRect();
    // A missing sprite also arrives here as an empty box, so this return must stay ahead of the
    // sprite accesses below.
    if (px.width <= 0 || px.height <= 0) return {};
    const Rect& r = sprite->rect();
    const float ppu = sprite->pixelsPerUnit();
    const Rect b = sprite->bounds();
    // Opaque rectangle in local units around the pivot.
    float lx0 = b.x + (px.x - r.x) / ppu, ly0 = b.y + (px.y - r.y) / ppu;
    float lx1 = lx0 + px.width / ppu, ly1 = ly0 + px.height / ppu;
    const Affine2D m = Affine2D::FromTransform(*transform());
    Vector2 c[4] = {m.Apply({lx0, ly0}), m.Apply({lx1, ly0}), m.Apply({lx1, ly1}), m.Apply({lx0, ly1})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
