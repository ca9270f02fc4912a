#include "engine/render/TriangleFiller.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace engine {

namespace {

// SDL keeps triangle corners in fixed point with one bit below the pixel, on whole pixels.
constexpr int kFixedBits = 1;

struct Point {
    int x = 0;
    int y = 0;
};

int64_t Cross(Point a, Point b, int cx, int cy) {
    return static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
}

// Whether the side a→b is a top or a left side, whose pixels centred on it belong to the triangle.
bool TopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

// n / den rounded toward zero (as C divides) for n stepping by a constant: a quotient and remainder
// carried along instead of a division a pixel.
struct Quotient {
    int64_t q = 0, r = 0, dq = 0, dr = 0, den = 1;
    void Start(int64_t n, int64_t dn, int64_t d) {
        den = d;
        q = FloorDiv(n, d);
        r = n - q * d;
        dq = FloorDiv(dn, d);
        dr = dn - dq * d;
    }
    int64_t Value() const { return (q < 0 && r != 0) ? q + 1 : q; }
    void Step() {
        q += dq;
        r += dr;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
};

}  // namespace

bool TriangleFiller::Fills(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    auto same = [](SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    if (!same(a.color, b.color) || !same(b.color, c.color)) return false;
    auto slanted = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.x != q.position.x && p.position.y != q.position.y;
    };
    if (!slanted(a, b) || !slanted(b, c) || !slanted(c, a)) return false;
    for (const SDL_Vertex* v : {&a, &b, &c})
        if (!(v->tex_coord.x >= 0.0f && v->tex_coord.x <= 1.0f && v->tex_coord.y >= 0.0f &&
              v->tex_coord.y <= 1.0f))
            return false;
    return true;
}

bool TriangleFiller::Fill(const Target& target, const Source& source, const SDL_Vertex& a,
                          const SDL_Vertex& b, const SDL_Vertex& c, bool blend) {
    // Corners and texels as SDL takes them: positions truncated to whole pixels, texture coordinates
    // truncated to whole texels.
    const SDL_Vertex* v[3] = {&a, &b, &c};
    Point s[3], d[3];
    const float limit = static_cast<float>(INT_MAX >> 4);
    for (int i = 0; i < 3; ++i) {
        const float x = v[i]->position.x, y = v[i]->position.y;
        if (!(std::abs(x) < limit && std::abs(y) < limit)) return false;
        s[i] = {static_cast<int>(v[i]->tex_coord.x * static_cast<float>(source.width)),
                static_cast<int>(v[i]->tex_coord.y * static_cast<float>(source.height))};
        d[i] = {static_cast<int>(x) << kFixedBits, static_cast<int>(y) << kFixedBits};
    }
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;

    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    int x0 = minX >> kFixedBits, y0 = minY >> kFixedBits;
    int x1 = x0 + ((maxX - minX) >> kFixedBits), y1 = y0 + ((maxY - minY) >> kFixedBits);
    x0 = std::max({x0, 0, target.clip.x});
    y0 = std::max({y0, 0, target.clip.y});
    x1 = std::min({x1, target.width, target.clip.x + target.clip.w});
    y1 = std::min({y1, target.height, target.clip.y + target.clip.h});

    // The far texel edge is the last texel, not one past it.
    {
        const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
        const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
        for (Point& p : s) {
            if (sMaxX > sMinX && p.x == sMaxX) --p.x;
            if (sMaxY > sMinY && p.y == sMaxY) --p.y;
        }
    }

    const bool clockwise = area > 0;
    area = std::abs(area);
    // SDL keeps the third corner's texel times the area in an int: past that it would draw otherwise.
    if (area > INT_MAX || static_cast<int64_t>(s[2].x) * area > INT_MAX ||
        static_cast<int64_t>(s[2].y) * area > INT_MAX)
        return false;
    if (x1 <= x0 || y1 <= y0) return true;

    const int sign = clockwise ? 1 : -1;
    const int64_t stepX0 = sign * (static_cast<int64_t>(d[1].y - d[2].y) << kFixedBits);
    const int64_t stepX1 = sign * (static_cast<int64_t>(d[2].y - d[0].y) << kFixedBits);
    const int64_t stepX2 = sign * (static_cast<int64_t>(d[0].y - d[1].y) << kFixedBits);
    const int64_t stepY0 = sign * (static_cast<int64_t>(d[2].x - d[1].x) << kFixedBits);
    const int64_t stepY1 = sign * (static_cast<int64_t>(d[0].x - d[2].x) << kFixedBits);
    const int64_t stepY2 = sign * (static_cast<int64_t>(d[1].x - d[0].x) << kFixedBits);
    // Weights at the centre of the first pixel.
    const int px = (x0 << kFixedBits) + (1 << kFixedBits) / 2,
              py = (y0 << kFixedBits) + (1 << kFixedBits) / 2;
    int64_t row0 = sign * Cross(d[1], d[2], px, py);
    int64_t row1 = sign * Cross(d[2], d[0], px, py);
    int64_t row2 = sign * Cross(d[0], d[1], px, py);
    const int64_t bias0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1;
    const int64_t bias1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1;
    const int64_t bias2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;

    const int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x;
    const int64_t s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    const int64_t baseX = s[2].x * area, baseY = s[2].y * area;
    const int64_t stepU = stepX0 * s20x + stepX1 * s21x, stepV = stepX0 * s20y + stepX1 * s21y;

    const SDL_Color tint = a.color;
    const uint32_t mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
    const int lastX = source.width - 1, lastY = source.height - 1;
    const bool whiteColour = mr == 255 && mg == 255 && mb == 255, fullAlpha = ma == 255;
    // Blended with no alpha at all, nothing shows.
    if (blend && ma == 0) return true;

    for (int y = y0; y < y1; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
        // The run of pixels inside on this row: the weights are linear along it, so each side bounds the
        // run from one end, found by a division instead of a walk across the box.
        const int64_t n = x1 - x0;
        int64_t first = 0, last = n - 1;
        auto bound = [&](int64_t w, int64_t step) {
            if (step > 0) {
                if (w < 0) first = std::max(first, FloorDiv(-w + step - 1, step));
            } else if (step < 0) {
                last = std::min(last, w < 0 ? int64_t{-1} : FloorDiv(w, -step));
            } else if (w < 0) {
                last = -1;
            }
        };
        bound(row0 + bias0, stepX0);
        bound(row1 + bias1, stepX1);
        bound(row2 + bias2, stepX2);
        if (first > last) continue;
        const int64_t w0 = row0 + first * stepX0, w1 = row1 + first * stepX1;
        Quotient u, t;
        u.Start(w0 * s20x + w1 * s21x + baseX, stepU, area);
        t.Start(w0 * s20y + w1 * s21y + baseY, stepV, area);
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const int end = x0 + static_cast<int>(last) + 1;
        for (int x = x0 + static_cast<int>(first); x < end; ++x) {
            const int tx = static_cast<int>(std::clamp<int64_t>(u.Value(), 0, lastX));
            const int ty = static_cast<int>(std::clamp<int64_t>(t.Value(), 0, lastY));
            const uint32_t p = source.pixels[static_cast<std::ptrdiff_t>(ty) * source.pitch + tx];
            u.Step();
            t.Step();
            // A clear texel blended leaves the pixel as it is whatever the tint.
            if (blend && (p >> 24) == 0) continue;
            uint32_t sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF, sa = p >> 24;
            // A white tint multiplies by 255 / 255: the colour as it is.
            if (!whiteColour) {
                sr = sr * mr / 255;
                sg = sg * mg / 255;
                sb = sb * mb / 255;
            }
            if (!fullAlpha) sa = sa * ma / 255;
            uint32_t& o = out[x];
            if (!blend) {
                o = sa << 24 | sr << 16 | sg << 8 | sb;
            } else if (sa == 255) {
                o = 0xFF000000u | sr << 16 | sg << 8 | sb;
            } else if (sa != 0) {
                // Straight alpha, blended as SDL does: the source weighted first, the rest by 255 − α.
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
                const uint32_t keep = 255 - sa;
                const uint32_t dr = (o >> 16) & 0xFF, dg = (o >> 8) & 0xFF, db = o & 0xFF, da = o >> 24;
                o = (sa + keep * da / 255) << 24 | (sr + keep * dr / 255) << 16 |
                    (sg + keep * dg / 255) << 8 | (sb + keep * db / 255);
            }
        }
    }
    return true;
}

}  // namespace engine
