/*
 * Draws a sprite as a grid of textured quads: one quad in simple mode, nine in sliced mode. Draw
 * first works out the cuts along each axis as pairs of local position and texture coordinate, then
 * crosses them into vertices, joins neighbouring vertices into triangles and hands the lot to the
 * device in one call. LocalBounds supplies the outer edges for both modes, so what is drawn and
 * what WorldBounds reports, before any flip, come from the same box.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

Rect SpriteRenderer::LocalBounds() const {
    if (!sprite) return {};
    if (drawMode == DrawMode::Sliced) {
        // The pivot is a fraction of the size: pivot (0.5, 0.5) with size 4 × 2 gives a box
        // starting at (-2, -1).
        Vector2 p = sprite->pivot();
        return {-p.x * size.x, -p.y * size.y, size.x, size.y};
    }
    return sprite->bounds();
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return Renderer::WorldBounds();
    Rect b = LocalBounds();
    return BoxAround(
        {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}},
        transform());
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || !sprite->texture()) return;
    const Texture& tex = *sprite->texture();
    const Rect& r = sprite->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Affine2D m = Affine2D::FromTransform(*transform());
    const Color c = color * MaterialColor();
    const float tw = static_cast<float>(tex.Width());
    const float th = static_cast<float>(tex.Height());
    const Rect b = LocalBounds();

    // Cuts along x and y: local positions and texture coordinates (v down, as the device wants). Each
    // coordinate is one division of whole pixel counts: SDL's software renderer turns rectangles of
    // triangles into pixel blits and truncates the coordinates, so 1 − 4/12 (just under 8/12) would
    // start a row early.
    float xs[4], us[4], ys[4], vs[4];
    int nx = 2, ny = 2;
    if (drawMode == DrawMode::Sliced) {
        const auto& bd = sprite->border();
        const float ppu = sprite->pixelsPerUnit();
        // Borders shrink together when the size is smaller than both of them.
        float l = bd.left / ppu, rt = bd.right / ppu, bo = bd.bottom / ppu, tp = bd.top / ppu;
        // With borders of 1 and 1 in a width of 1.5, sx is 0.75: each border shrinks to 0.75 and
        // the inner cuts meet instead of crossing. The test for a sum above 0 keeps the division
        // from dividing by zero.
        float sx = (l + rt) > b.width && (l + rt) > 0 ? b.width / (l + rt) : 1.0f;
        float sy = (bo + tp) > b.height && (bo + tp) > 0 ? b.height / (bo + tp) : 1.0f;
        xs[0] = b.x, xs[1] = b.x + l * sx, xs[2] = b.x + b.width - rt * sx, xs[3] = b.x + b.width;
        ys[0] = b.y, ys[1] = b.y + bo * sy, ys[2] = b.y + b.height - tp * sy, ys[3] = b.y + b.height;
        us[0] = r.x / tw, us[1] = (r.x + bd.left) / tw, us[2] = (r.x + r.width - bd.right) / tw,
        us[3] = (r.x + r.width) / tw;
        // The rectangle counts rows from the bottom but v counts from the top. In a texture 12
        // high, a rectangle at y 4 with height 8 runs from v 8/12 at its lower edge to 0 at its
        // upper edge.
        vs[0] = (th - r.y) / th, vs[1] = (th - r.y - bd.bottom) / th,
        vs[2] = (th - r.y - r.height + bd.top) / th, vs[3] = (th - r.y - r.height) / th;
        nx = ny = 4;
    } else {
        xs[0] = b.x, xs[1] = b.x + b.width;
        ys[0] = b.y, ys[1] = b.y + b.height;
        us[0] = r.x / tw, us[1] = (r.x + r.width) / tw;
        vs[0] = (th - r.y) / th, vs[1] = (th - r.y - r.height) / th;
    }
    ctx.ClearScratch();
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Only the position is mirrored, about the pivot at local 0; the texture coordinates
            // stay with their vertices, which is what turns the picture round.
            Vector2 local{flipX ? -xs[i] : xs[i], flipY ? -ys[j] : ys[j]};
            ctx.vertices.push_back({ctx.ToTarget(m.Apply(local)), c, {us[i], vs[j]}});
        }
    }
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            // Vertices are stored row by row, so the one above a is nx further on. With nx 4, the
            // cell i = 2, j = 1 has corners 6, 7, 11 and 10.
            int a = j * nx + i, bb = a + 1, cc = a + nx + 1, d = a + nx;
            ctx.indices.insert(ctx.indices.end(), {a, bb, cc, a, cc, d});
        }
    }
    ctx.device->DrawGeometry(ctx.vertices, ctx.indices, &tex, PixelOrigin::TopLeft,
                             material ? material->blendMode : BlendMode::Alpha);
}

}  // namespace engine
