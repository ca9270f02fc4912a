#include "engine/physics/ConvexDecomposer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/geometry/Clipper.h"
#include "engine/geometry/Triangulator.h"

namespace engine {
namespace {
// Outlines go through Clipper and the triangulation in fixed point at this many units per world unit.
constexpr double kFixedScale = 100000.0;

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double Area(const std::vector<Vector2>& p) {
    double sum = 0.0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum * 0.5;
}

// Whether the counter-clockwise ring turns left (or goes straight) at every corner.
bool ConvexCcw(const std::vector<Vector2>& p) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        double c = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        if (c < -1e-12) return false;
    }
    return true;
}

// Greedy merging of neighbouring triangles into convex polygons of at most kMaxCorners corners.
std::vector<std::vector<Vector2>> MergeTriangles(const Triangulation& tri, double scale) {
    // The triangulation may repeat a vertex per contour; key vertices by their exact coordinates.
    std::map<std::pair<double, double>, int> ids;
    std::vector<Vector2> verts;
    std::vector<int> remap(tri.vertices.size());
    for (size_t i = 0; i < tri.vertices.size(); ++i) {
        auto key = std::make_pair(tri.vertices[i].x, tri.vertices[i].y);
        auto [it, added] = ids.emplace(key, static_cast<int>(verts.size()));
        if (added)
            verts.push_back({static_cast<float>(tri.vertices[i].x / scale),
                             static_cast<float>(tri.vertices[i].y / scale)});
        remap[i] = it->second;
    }
    std::vector<std::vector<int>> polys;
    for (size_t t = 0; t < tri.TriangleCount(); ++t) {
        int a = remap[static_cast<size_t>(tri.indices[t * 3])];
        int b = remap[static_cast<size_t>(tri.indices[t * 3 + 1])];
        int c = remap[static_cast<size_t>(tri.indices[t * 3 + 2])];
        if (a == b || b == c || a == c) continue;
        polys.push_back({a, b, c});
    }
    auto edgeKey = [](int a, int b) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    };
    std::unordered_map<uint64_t, int> owner;
    for (size_t p = 0; p < polys.size(); ++p)
        for (size_t k = 0; k < 3; ++k)
            owner[edgeKey(polys[p][k], polys[p][(k + 1) % 3])] = static_cast<int>(p);
    std::vector<bool> alive(polys.size(), true);
    auto points = [&](const std::vector<int>& idx) {
        std::vector<Vector2> out;
        out.reserve(idx.size());
        for (int i : idx)
            out.push_back(verts[static_cast<size_t>(i)]);
        return out;
    };

    for (size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        bool merged = true;
        while (merged) {
            merged = false;
            std::vector<int>& P = polys[p];
            for (size_t k = 0; k < P.size() && !merged; ++k) {
                int a = P[k], b = P[(k + 1) % P.size()];
                auto it = owner.find(edgeKey(b, a));
                if (it == owner.end()) continue;
                int q = it->second;
                if (q == static_cast<int>(p) || !alive[static_cast<size_t>(q)]) continue;
                const std::vector<int>& Q = polys[static_cast<size_t>(q)];
                if (P.size() + Q.size() - 2 > static_cast<size_t>(ConvexDecomposer::kMaxCorners)) continue;
                // P without the shared edge runs b … a; Q runs a … b the other way round.
                std::vector<int> m;
                size_t n = P.size();
                for (size_t s = 0; s < n; ++s)
                    m.push_back(P[(k + 1 + s) % n]);  // b … a
                size_t qa = static_cast<size_t>(std::find(Q.begin(), Q.end(), a) - Q.begin());
                for (size_t s = 1; s + 1 < Q.size(); ++s)
                    m.push_back(Q[(qa + s) % Q.size()]);
                // A vertex used twice would make a pinched ring, not a polygon.
                std::vector<int> sorted = m;
                std::sort(sorted.begin(), sorted.end());
                if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) continue;
                if (!ConvexCcw(points(m))) continue;
                owner.erase(edgeKey(a, b));
                owner.erase(edgeKey(b, a));
                for (size_t s = 0; s < Q.size(); ++s) {
                    uint64_t key = edgeKey(Q[s], Q[(s + 1) % Q.size()]);
                    auto o = owner.find(key);
                    if (o != owner.end() && o->second == q) o->second = static_cast<int>(p);
                }
                alive[static_cast<size_t>(q)] = false;
                P = std::move(m);
                merged = true;
            }
        }
    }
    std::vector<std::vector<Vector2>> out;
    for (size_t p = 0; p < polys.size(); ++p)
        if (alive[p]) out.push_back(points(polys[p]));
    return out;
}
}  // namespace

bool ConvexDecomposer::IsConvex(const std::vector<Vector2>& path) {
    std::vector<Vector2> p = path;
    if (Area(p) < 0) std::reverse(p.begin(), p.end());
    return ConvexCcw(p);
}

std::vector<Vector2> ConvexDecomposer::Hull(const std::vector<Vector2>& points, float weldDistance,
                                            float minArea) {
    // Weld against every corner kept so far, as the simulation itself does when it takes a polygon.
    std::vector<Vector2> kept;
    float weld2 = weldDistance * weldDistance;
    for (const Vector2& v : points) {
        bool unique =
            std::none_of(kept.begin(), kept.end(), [&](Vector2 k) { return (k - v).SqrMagnitude() < weld2; });
        if (unique) kept.push_back(v);
    }
    if (kept.size() < 3) return {};
    // Monotone chain; collinear points are left out.
    std::sort(kept.begin(), kept.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(kept.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0)
            --k;
        hull[k++] = kept[i];
    }
    for (size_t i = kept.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0)
            --k;
        hull[k++] = kept[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    // Corners that lie almost on the line through their neighbours add nothing but trouble.
    for (bool removed = true; removed && hull.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < hull.size(); ++i) {
            Vector2 a = hull[(i + hull.size() - 1) % hull.size()], b = hull[i],
                    c = hull[(i + 1) % hull.size()];
            double base = (c - a).Magnitude();
            if (base <= 0.0 || std::fabs(Cross(a, b, c)) / base < weldDistance * 0.05) {
                hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    if (hull.size() < 3 || Area(hull) < minArea) return {};
    return hull;
}

ConvexDecomposer::Result ConvexDecomposer::Decompose(const std::vector<std::vector<Vector2>>& paths,
                                                     float weldDistance, float minArea) {
    Result result;
    // The common case: one convex outline that fits a single piece.
    if (paths.size() == 1 && IsConvex(paths[0])) {
        std::vector<Vector2> hull = Hull(paths[0], weldDistance, minArea);
        if (hull.size() <= static_cast<size_t>(kMaxCorners)) {
            if (hull.empty())
                ++result.droppedPieces;
            else
                result.pieces.push_back(std::move(hull));
            return result;
        }
    }
    ClipperLib::Paths input;
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        ClipperLib::Path p;
        p.reserve(path.size());
        for (const Vector2& v : path)
            p.push_back({static_cast<ClipperLib::cInt>(std::llround(v.x * kFixedScale)),
                         static_cast<ClipperLib::cInt>(std::llround(v.y * kFixedScale))});
        input.push_back(std::move(p));
    }
    if (input.empty()) return result;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(input, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    Triangulation tri;
    Triangulator::Append(tree, tri);
    return FromTriangulation(tri, kFixedScale, weldDistance, minArea);
}

ConvexDecomposer::Result ConvexDecomposer::FromTriangulation(const Triangulation& triangulation, double scale,
                                                             float weldDistance, float minArea) {
    Result result;
    for (auto& piece : MergeTriangles(triangulation, scale)) {
        std::vector<Vector2> hull = Hull(piece, weldDistance, minArea);
        if (hull.empty() || hull.size() > static_cast<size_t>(kMaxCorners))
            ++result.droppedPieces;
        else
            result.pieces.push_back(std::move(hull));
    }
    return result;
}

}  // namespace engine
