#include "engine/shapes/SplineShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/geometry/PolygonMath.h"
#include "engine/geometry/Triangulator.h"
#include "engine/render/Texture.h"
#include "engine/shapes/SplineShapeProfile.h"

namespace engine {

namespace {

// Limits on how finely a shape is cut, so that a tiny tile size cannot make millions of triangles.
constexpr float kMaxEdgePieces = 20000.0f;
constexpr float kMaxFillCells = 50000.0f;
// Cells the triangles of a fill are cut at, added up over the triangles.
constexpr double kMaxFillVisits = 200000.0;

Vector2 LeftOf(Vector2 d) {
    return {-d.y, d.x};
}

// Clips a convex polygon to the half-plane where axis (0: x, 1: y) times side (1: ≥, −1: ≤) bound.
void ClipHalfPlane(std::vector<Vector2>& poly, int axis, float bound, float side, std::vector<Vector2>& tmp) {
    tmp.clear();
    const size_t n = poly.size();
    auto inside = [&](Vector2 p) { return ((axis == 0 ? p.x : p.y) - bound) * side >= 0.0f; };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i];
        const Vector2 b = poly[(i + 1) % n];
        const bool ia = inside(a);
        const bool ib = inside(b);
        if (ia) tmp.push_back(a);
        if (ia != ib) {
            const float va = axis == 0 ? a.x : a.y;
            const float vb = axis == 0 ? b.x : b.y;
            const float t = (bound - va) / (vb - va);
            tmp.push_back(Vector2::Lerp(a, b, t));
        }
    }
    poly.swap(tmp);
}

float PolyArea(const std::vector<Vector2>& p) {
    double sum = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i];
        const Vector2 b = p[(i + 1) % p.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum * 0.5);
}

}  // namespace

void SplineShapeGeometry::Clear() {
    samples.clear();
    normals.clear();
    edge.Clear();
    fill.Clear();
    cornerCount = 0;
}

std::vector<Vector2> SplineShapeGeometry::Outline(float offset) const {
    std::vector<Vector2> out;
    const size_t m = samples.size();
    out.reserve(m);
    for (size_t k = 0; k < m; ++k) {
        if (offset == 0.0f) {
            out.push_back(samples[k].position);
            continue;
        }
        // Mitred, so that the offset outline keeps its distance from the curve along every edge.
        const size_t a = k > 0 ? k - 1 : (closed ? m - 1 : 0);
        const size_t b = k > 0 || closed ? k : 1;
        const Vector2 edgeNormal = LeftOf((samples[b].position - samples[a].position).Normalized()) * side_;
        const float scale = 1.0f / std::max(Vector2::Dot(normals[k], edgeNormal), 0.25f);
        out.push_back(samples[k].position + normals[k] * (offset * scale));
    }
    return out;
}

void SplineShapeGeometry::Build(const Spline& spline, const SplineShapeProfile& profile, int detail,
                                std::string_view owner) {
    Clear();
    closed = spline.IsClosed();
    const int needed = closed ? 3 : 2;
    const int count = spline.GetPointCount();
    if (count < needed) {
        Log::Warning("Spline shape " + std::string(owner) + " has " + std::to_string(count) + " point" +
                     (count == 1 ? "" : "s") + "; " + (closed ? "a closed" : "an open") + " spline needs " +
                     std::to_string(needed) + " to be drawn");
        return;
    }
    const int dropped = spline.Tessellate(detail, samples);
    if (dropped > 0)
        Log::Warning("Spline shape " + std::string(owner) + " skips " + std::to_string(dropped) + " segment" +
                     (dropped == 1 ? "" : "s") + " without length (coincident points)");
    if (!HasCurve()) {
        Log::Warning("Spline shape " + std::string(owner) + " has no length to draw");
        samples.clear();
        return;
    }
    BuildNormals();
    if (profile.edgeEnabled && profile.edgeWidth > 0.0f && std::isfinite(profile.edgeWidth))
        BuildEdge(spline, profile, owner);
    if (closed && profile.fillEnabled) BuildFill(profile, owner);
}

void SplineShapeGeometry::BuildNormals() {
    const size_t m = samples.size();
    std::vector<Vector2> pts;
    pts.reserve(m);
    for (const auto& s : samples)
        pts.push_back(s.position);
    // The outer side of a closed curve is to the right of a counter-clockwise walk.
    const float sign = closed && PolygonMath::SignedArea(pts) > 0.0f ? -1.0f : 1.0f;
    side_ = sign;
    const size_t edges = closed ? m : m - 1;
    std::vector<Vector2> en(edges);
    for (size_t e = 0; e < edges; ++e)
        en[e] = LeftOf((pts[(e + 1) % m] - pts[e]).Normalized()) * sign;
    normals.resize(m);
    for (size_t k = 0; k < m; ++k) {
        const bool hasIn = closed || k > 0;
        const bool hasOut = closed || k + 1 < m;
        const Vector2 in = hasIn ? en[(k + edges - 1) % edges] : Vector2{};
        const Vector2 out = hasOut ? en[k % edges] : Vector2{};
        Vector2 n = (in + out).Normalized();
        if (n == Vector2{}) n = hasOut ? out : in;  // a turn straight back
        normals[k] = n;
    }
}

void SplineShapeGeometry::BuildEdge(const Spline& spline, const SplineShapeProfile& profile,
                                    std::string_view owner) {
    const size_t m = samples.size();
    const size_t edges = closed ? m : m - 1;
    const float sign = side_;
    std::vector<Vector2> dir(edges), en(edges);
    float totalLength = 0.0f;
    for (size_t e = 0; e < edges; ++e) {
        const Vector2 d = samples[(e + 1) % m].position - samples[e].position;
        // A segment so far out that its length is no float is left out of the strip (below).
        if (std::isfinite(d.Magnitude())) totalLength += d.Magnitude();
        dir[e] = d.Normalized();
        en[e] = LeftOf(dir[e]) * sign;
    }
    auto prevEdge = [&](size_t k) { return (k + edges - 1) % edges; };

    // Sharp turns at control points with the corner flag break the strip and get a corner piece.
    std::vector<char> breaks(m, 0);
    for (size_t k = 0; k < m; ++k) {
        if (!closed && (k == 0 || k + 1 == m)) continue;
        const int p = samples[k].pointIndex;
        if (p < 0 || !spline.Points()[p].corner) continue;
        const float turn = std::fabs(Vector2::SignedAngle(dir[prevEdge(k)], dir[k]));
        if (turn > profile.cornerAngle) breaks[k] = 1;
    }
    auto isEnd = [&](size_t k) { return breaks[k] || (!closed && (k == 0 || k + 1 == m)); };
    // The offset direction of sample k on edge e: the edge's own normal at strip ends, else the mitre.
    auto jointNormal = [&](size_t k, size_t e) {
        if (isEnd(k)) return en[e];
        const Vector2 a = en[prevEdge(k)];
        const Vector2 b = en[k % edges];
        const Vector2 n = (a + b).Normalized();
        if (n == Vector2{}) return en[e];
        // The mitre grows as the turn sharpens; capped so that a near reversal stays bounded.
        return n / std::max(Vector2::Dot(n, a), 0.25f);
    };

    const Texture* tex = profile.edgeTexture.get();
    const float texW = tex ? static_cast<float>(tex->Width()) : 1.0f;
    const float texH = tex ? static_cast<float>(tex->Height()) : 1.0f;
    const int spriteCount = static_cast<int>(profile.edgeSprites.size());
    bool reportedSprite = false;
    auto spriteRect = [&](int pointIndex) -> Rect {
        if (spriteCount == 0) return {0, 0, texW, texH};
        const int index = spline.Points()[pointIndex].spriteIndex;
        if (index >= spriteCount) {
            if (!reportedSprite)
                Log::Warning("Spline shape " + std::string(owner) + ": sprite index " +
                             std::to_string(index) + " of point " + std::to_string(pointIndex) +
                             " is outside the profile's " + std::to_string(spriteCount) +
                             " edge sprites; sprite 0 is used");
            reportedSprite = true;
            return profile.edgeSprites[0];
        }
        return profile.edgeSprites[index];
    };
    auto tileLength = [&](const Rect& r) {
        if (profile.edgeTileLength > 0.0f) return profile.edgeTileLength;
        if (!tex || r.height <= 0.0f || r.width <= 0.0f) return std::numeric_limits<float>::infinity();
        return r.width / r.height * profile.edgeWidth;
    };
    float minTile = totalLength / kMaxEdgePieces;
    bool reportedTile = false;
    bool reportedFar = false;

    const Color color = profile.edgeColor;
    auto emit = [&](Vector2 i0, Vector2 o0, Vector2 i1, Vector2 o1, float u0, float u1, const Rect& r) {
        const int base = static_cast<int>(edge.vertices.size());
        const Vector2 corners[4] = {i0, o0, i1, o1};
        const float us[4] = {u0, u0, u1, u1};
        const float vs[4] = {0, 1, 0, 1};
        for (int c = 0; c < 4; ++c) {
            edge.vertices.push_back({corners[c].x, corners[c].y, 0.0f});
            edge.uv.push_back({(r.x + us[c] * r.width) / texW, (r.y + vs[c] * r.height) / texH});
            edge.colors.push_back(color);
        }
        edge.triangles.insert(edge.triangles.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    };

    // Walk the edges from a strip end, so that the distance along the strip (which places the repeats of
    // the sprite) starts again at every break.
    size_t start = 0;
    if (closed)
        for (size_t k = 0; k < m; ++k)
            if (breaks[k]) {
                start = k;
                break;
            }
    const float lo = profile.edgeOffset - 0.5f;
    const float hi = profile.edgeOffset + 0.5f;
    float u = 0.0f;
    for (size_t step = 0; step < edges; ++step) {
        const size_t a = (start + step) % m;
        const size_t b = (a + 1) % m;
        if (breaks[a]) u = 0.0f;
        const Rect r = spriteRect(samples[a].segment);
        float tile = tileLength(r);
        if (tile < minTile) {
            if (!reportedTile)
                Log::Warning("Spline shape " + std::string(owner) +
                             ": the edge sprite repeats too often along the strip; it is stretched");
            reportedTile = true;
            tile = minTile;
        }
        const Vector2 na = jointNormal(a, a);
        const Vector2 nb = jointNormal(b, a);
        const float wa = profile.edgeWidth * samples[a].height;
        const float wb = profile.edgeWidth * samples[b].height;
        const Vector2 pa = samples[a].position;
        const Vector2 pb = samples[b].position;
        const Vector2 ia = pa + na * (wa * lo), oa = pa + na * (wa * hi);
        const Vector2 ib = pb + nb * (wb * lo), ob = pb + nb * (wb * hi);
        const float length = (pb - pa).Magnitude();
        if (!std::isfinite(length) || !std::isfinite(ia.x + ia.y + oa.x + oa.y + ib.x + ib.y + ob.x + ob.y)) {
            if (!reportedFar)
                Log::Warning("Spline shape " + std::string(owner) +
                             ": a part of the edge reaches too far out to be drawn; it is left out");
            reportedFar = true;
            continue;
        }
        if (!std::isfinite(tile)) {
            emit(ia, oa, ib, ob, 0.0f, 1.0f, r);
            u += length;
            continue;
        }
        // Cut the quad where a repeat of the sprite ends: each piece maps inside one copy of it.
        const float end = u + length;
        float ua = u;
        while (ua < end - 1e-6f) {
            float j = std::floor(ua / tile + 1e-5f);
            float ub = std::min(end, (j + 1.0f) * tile);
            // Far along a strip ua / tile can round down onto the repeat that ends at ua itself: take the
            // next one, and when even that no longer moves (floats spent), finish the quad in one piece.
            if (!(ub > ua)) {
                j += 1.0f;
                ub = std::min(end, (j + 1.0f) * tile);
            }
            if (!(ub > ua)) ub = end;
            const float fa = (ua - u) / length;
            const float fb = (ub - u) / length;
            emit(Vector2::Lerp(ia, ib, fa), Vector2::Lerp(oa, ob, fa), Vector2::Lerp(ia, ib, fb),
                 Vector2::Lerp(oa, ob, fb), ua / tile - j, ub / tile - j, r);
            ua = ub;
        }
        u = end;
    }

    // Corner pieces: the parallelogram where the lines bounding the strip on the two sides of the turn
    // cross, which covers the gap the two square ends leave (a square of the strip's width at a right
    // angle). v runs across the incoming strip, u across the outgoing one.
    for (size_t k = 0; k < m; ++k) {
        if (!breaks[k]) continue;
        const size_t e = prevEdge(k);
        const Vector2 p = samples[k].position;
        const float w = profile.edgeWidth * samples[k].height;
        const float sine = Vector2::Dot(dir[e], en[k]);
        const float cosine = Vector2::Dot(en[e], en[k]);
        // Nearly straight back: the lines hardly cross, so the piece is held to a few widths.
        const float limit = 2.0f * w;
        auto vertex = [&](float alongIn, float alongOut) {
            const float a = alongIn * w;
            const float b = alongOut * w;
            float s = std::fabs(sine) > 1e-4f ? (b - a * cosine) / sine : 0.0f;
            s = std::clamp(s, -limit, limit);
            return p + en[e] * a + dir[e] * s;
        };
        const Rect r = profile.cornerSprite && tex ? *profile.cornerSprite : spriteRect(samples[e].segment);
        emit(vertex(lo, lo), vertex(hi, lo), vertex(lo, hi), vertex(hi, hi), 0.0f, 1.0f, r);
        ++cornerCount;
    }
}

void SplineShapeGeometry::BuildFill(const SplineShapeProfile& profile, std::string_view owner) {
    std::vector<Vector2> outline = Outline();
    const float area = PolygonMath::SignedArea(outline);
    if (!(std::fabs(area) > 1e-6f)) {
        Log::Warning("Spline shape " + std::string(owner) + " has no area to fill");
        return;
    }
    const Triangulation tri = Triangulator::Triangulate(outline);
    if (tri.TriangleCount() == 0) return;  // the triangulation has said why

    float tile = profile.fillTileSize;
    if (!(tile > 0.0f) || !std::isfinite(tile)) {
        Log::Warning("Spline shape " + std::string(owner) + ": fill tile size " + std::to_string(tile) +
                     " is not positive; 1 is used");
        tile = 1.0f;
    }
    const Color color = profile.fillColor;
    auto add = [&](Vector2 p, Vector2 uv) {
        fill.vertices.push_back({p.x, p.y, 0.0f});
        fill.uv.push_back(uv);
        fill.colors.push_back(color);
    };

    if (!profile.fillTexture) {
        // Plain colour: the triangles as they are.
        for (const auto& v : tri.vertices) {
            const Vector2 p{static_cast<float>(v.x), static_cast<float>(v.y)};
            add(p, p / tile);
        }
        fill.triangles.assign(tri.indices.begin(), tri.indices.end());
        return;
    }

    const Rect box = PolygonMath::Bounds(outline);
    const float cells = (box.width / tile + 1.0f) * (box.height / tile + 1.0f);
    bool stretched = cells > kMaxFillCells;
    if (stretched) tile = std::max(tile, 1.5f * std::sqrt(box.width * box.height / kMaxFillCells));
    // Each triangle is cut at the cells of its own bounding box, and long thin triangles across a large
    // shape visit many times the cells of the shape's box: the tile grows until the visits are bounded too.
    auto visits = [&](float size) {
        double n = 0.0;
        for (size_t t = 0; t < tri.TriangleCount(); ++t) {
            const auto c = tri.Triangle(t);
            const double x0 = std::min({c[0].x, c[1].x, c[2].x}), x1 = std::max({c[0].x, c[1].x, c[2].x});
            const double y0 = std::min({c[0].y, c[1].y, c[2].y}), y1 = std::max({c[0].y, c[1].y, c[2].y});
            n += (std::floor(x1 / size) - std::floor(x0 / size) + 1.0) *
                 (std::floor(y1 / size) - std::floor(y0 / size) + 1.0);
        }
        return n;
    };
    for (int grow = 0; grow < 64 && visits(tile) > kMaxFillVisits; ++grow) {
        tile *= 2.0f;
        stretched = true;
    }
    if (stretched)
        Log::Warning("Spline shape " + std::string(owner) +
                     ": the fill texture repeats too often over the area; it is stretched");
    std::vector<Vector2> poly, tmp;
    bool skippedFar = false;
    for (size_t t = 0; t < tri.TriangleCount(); ++t) {
        const auto corners = tri.Triangle(t);
        Vector2 p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = {static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)};
        const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
        const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
        const double fx0 = std::floor(static_cast<double>(x0) / tile),
                     fx1 = std::floor(static_cast<double>(x1) / tile);
        const double fy0 = std::floor(static_cast<double>(y0) / tile),
                     fy1 = std::floor(static_cast<double>(y1) / tile);
        // A triangle reaching so far that even the largest tile leaves it more cells than the whole fill
        // may visit (or cell numbers no int holds) is left unfilled rather than cut for ever.
        if (!(std::fabs(fx0) < 1e9 && std::fabs(fx1) < 1e9 && std::fabs(fy0) < 1e9 && std::fabs(fy1) < 1e9) ||
            (fx1 - fx0 + 1.0) * (fy1 - fy0 + 1.0) > kMaxFillVisits) {
            if (!skippedFar)
                Log::Warning("Spline shape " + std::string(owner) +
                             ": a part of its fill reaches too far to be drawn; it is left out");
            skippedFar = true;
            continue;
        }
        const int cx0 = static_cast<int>(fx0), cx1 = static_cast<int>(fx1);
        const int cy0 = static_cast<int>(fy0), cy1 = static_cast<int>(fy1);
        for (int cy = cy0; cy <= cy1; ++cy) {
            for (int cx = cx0; cx <= cx1; ++cx) {
                const float left = cx * tile, bottom = cy * tile;
                poly.assign(p, p + 3);
                ClipHalfPlane(poly, 0, left, 1.0f, tmp);
                if (poly.size() >= 3) ClipHalfPlane(poly, 0, left + tile, -1.0f, tmp);
                if (poly.size() >= 3) ClipHalfPlane(poly, 1, bottom, 1.0f, tmp);
                if (poly.size() >= 3) ClipHalfPlane(poly, 1, bottom + tile, -1.0f, tmp);
                // A corner on the cell's border comes out of the clip twice.
                poly.erase(std::unique(poly.begin(), poly.end(),
                                       [](Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-12f; }),
                           poly.end());
                while (poly.size() > 1 && (poly.back() - poly.front()).SqrMagnitude() < 1e-12f)
                    poly.pop_back();
                if (poly.size() < 3 || std::fabs(PolyArea(poly)) < 1e-9f) continue;
                const int base = static_cast<int>(fill.vertices.size());
                for (const Vector2& q : poly) {
                    // Clamped: a point on the cell's border must not sample the next copy.
                    const float u = std::clamp((q.x - left) / tile, 0.0f, 1.0f);
                    const float v = std::clamp((q.y - bottom) / tile, 0.0f, 1.0f);
                    add(q, {u, v});
                }
                for (size_t i = 1; i + 1 < poly.size(); ++i)
                    fill.triangles.insert(fill.triangles.end(),
                                          {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
            }
        }
    }
}

}  // namespace engine
