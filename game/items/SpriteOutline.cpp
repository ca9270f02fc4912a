/*
 * Turns a sprite's picture into a convex outline in the sprite's units, measured from its pivot.
 * The opaque pixels are reduced to row-end corners, wrapped in a hull, scaled and then thinned
 * out. Where there are no pixels to scan or none is opaque enough, the sprite's bounds stand in; a
 * null sprite gives an empty list.
 */
#include "game/items/SpriteOutline.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/PolygonMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace brimful {

using engine::Vector2;

namespace {

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (1,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; the points come sorted by x then y. Collinear points are dropped.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vector2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the second-last point, as the last already ends the lower chain; the
    // lower limit keeps these pops from eating into that chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point, which is already first in the list, so the repeat
    // is cut off.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

std::vector<Vector2> SpriteOutline::Rectangle(const engine::Sprite& sprite) {
    const engine::Rect b = sprite.bounds();
    return {{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}};
}

std::vector<Vector2> SpriteOutline::Hull(const engine::Sprite* sprite) {
    if (!sprite) return {};
    const engine::Texture* texture = sprite->texture().get();
    if (!texture || texture->IsRenderTarget()) return Rectangle(*sprite);

    const engine::Rect r = sprite->rect();
    // The rect is rounded outwards and clamped to the texture: x 10.5 with width 4 scans columns
    // 10 to 14.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(texture->Width(), static_cast<int>(std::ceil(r.x + r.width)));
    const int y1 = std::min(texture->Height(), static_cast<int>(std::ceil(r.y + r.height)));
    const auto threshold = static_cast<uint8_t>(std::lround(AlphaThreshold * 255.0f));

    // Only the outermost opaque pixel of each row can be on the hull: its outer corners are enough.
    std::vector<Vector2> corners;
    for (int y = y0; y < y1; ++y) {
        int left = -1, right = -1;
        for (int x = x0; x < x1; ++x)
            if (texture->GetPixel(x, y).a >= threshold) {
                if (left < 0) left = x;
                right = x;
            }
        if (left < 0) continue;
        const auto fy = static_cast<float>(y);
        // A pixel covers x to x + 1, hence the + 1 on the right: a row opaque from 3 to 5 spans 3
        // to 6.
        corners.insert(corners.end(), {{static_cast<float>(left), fy},
                                       {static_cast<float>(left), fy + 1.0f},
                                       {static_cast<float>(right + 1), fy},
                                       {static_cast<float>(right + 1), fy + 1.0f}});
    }
    std::vector<Vector2> hull = ConvexHull(std::move(corners));
    if (hull.size() < 3) return Rectangle(*sprite);

    // Texture pixels to the sprite's units around its pivot.
    const float ppu = sprite->pixelsPerUnit();
    // The pivot is a fraction of the rect: for x 64, width 32 and pivot 0.5 it lies at pixel 80,
    // so at 100 pixels per unit an edge at 96 becomes 0.16.
    const Vector2 pivot{r.x + sprite->pivot().x * r.width, r.y + sprite->pivot().y * r.height};
    for (Vector2& p : hull)
        p = {(p.x - pivot.x) / ppu, (p.y - pivot.y) / ppu};
    // The stair steps of a round edge make many nearly collinear corners; a third of a pixel is not seen.
    std::vector<Vector2> simple = engine::PolygonMath::Simplify(hull, 1.0f / ppu, 0.35f / ppu);
    // Thinning may leave a tiny shape with fewer than three points, which is no polygon; the full
    // hull is kept then.
    return simple.size() >= 3 ? simple : hull;
}

}  // namespace brimful
