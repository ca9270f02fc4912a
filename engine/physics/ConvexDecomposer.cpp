#include "engine/physics/ConvexDecomposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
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

// A convex piece while triangles are merged: its corners (vertex ids, counter-clockwise) and, for the
// edge from corner i to corner i + 1, the triangle on the other side (-1 on the outline).
struct Piece {
    std::array<int, ConvexDecomposer::kMaxCorners> corner{};
    std::array<int, ConvexDecomposer::kMaxCorners> across{};
    int count = 0;
};

// Greedy merging of neighbouring triangles into convex polygons of at most kMaxCorners corners. The
// triangles are taken in an order fixed by their places alone (not by the order the triangulation lists
// them in), so that a change in one place of a large area leaves the pieces elsewhere as they were.
void MergeTriangles(const Triangulation& tri, double scale, float weldDistance, float minArea,
                    ConvexDecomposer::Result& result) {
    // Working storage kept per thread: a carve merges thousands of triangles, many times a second.
    struct Edge {
        int to;   // the vertex it runs to
        int tri;  // the triangle it belongs to
    };
    struct Corner {
        double x, y;
        int index;
    };
    thread_local struct {
        std::vector<Corner> order;
        std::vector<int> remap, holder, first, fill;
        std::vector<Vector2> verts, ring, hull;
        std::vector<std::array<int, 3>> tris, sortedTris;
        std::vector<Edge> edges;
        std::vector<Piece> pieces;
        std::vector<char> alive;
    } scratch;
    // The triangulation may repeat a vertex per contour; vertices with the same coordinates get one id.
    const size_t nv = tri.vertices.size();
    std::vector<Corner>& order = scratch.order;
    order.resize(nv);
    for (size_t i = 0; i < nv; ++i)
        order[i] = {tri.vertices[i].x, tri.vertices[i].y, static_cast<int>(i)};
    std::sort(order.begin(), order.end(),
              [](const Corner& p, const Corner& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    std::vector<int>& remap = scratch.remap;
    remap.resize(nv);
    std::vector<Vector2>& verts = scratch.verts;
    verts.clear();
    for (size_t k = 0; k < nv; ++k) {
        const Corner& c = order[k];
        if (k == 0 || order[k - 1].x != c.x || order[k - 1].y != c.y)
            verts.push_back({static_cast<float>(c.x / scale), static_cast<float>(c.y / scale)});
        remap[static_cast<size_t>(c.index)] = static_cast<int>(verts.size()) - 1;
    }
    // Vertex ids follow the coordinates, so each triangle starts at its smallest id and the triangles are
    // sorted by their corner ids.
    std::vector<std::array<int, 3>>& tris = scratch.tris;
    tris.clear();
    for (size_t t = 0; t < tri.TriangleCount(); ++t) {
        std::array<int, 3> v = {remap[static_cast<size_t>(tri.indices[t * 3])],
                                remap[static_cast<size_t>(tri.indices[t * 3 + 1])],
                                remap[static_cast<size_t>(tri.indices[t * 3 + 2])]};
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
        std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
        tris.push_back(v);
    }
    // Ordered by first corner through buckets (the ids are dense), then by the other two within each.
    {
        std::vector<int>& start = scratch.first;
        start.assign(verts.size() + 1, 0);
        for (const auto& t : tris)
            ++start[static_cast<size_t>(t[0]) + 1];
        for (size_t v = 0; v < verts.size(); ++v)
            start[v + 1] += start[v];
        std::vector<std::array<int, 3>>& sorted = scratch.sortedTris;
        sorted.resize(tris.size());
        std::vector<int>& at = scratch.fill;
        at.assign(start.begin(), start.end() - 1);
        for (const auto& t : tris)
            sorted[static_cast<size_t>(at[static_cast<size_t>(t[0])]++)] = t;
        for (size_t v = 0; v < verts.size(); ++v)
            if (start[v + 1] - start[v] > 1)
                std::sort(sorted.begin() + start[v], sorted.begin() + start[v + 1]);
        std::swap(tris, sorted);
    }
    // The triangle across each edge: every edge listed under the vertex it starts from (counted first,
    // then filled in), so that the other side of a to b is found among the few edges leaving b.
    const size_t nt = tris.size();
    std::vector<int>& first = scratch.first;
    first.assign(verts.size() + 1, 0);
    for (const auto& t : tris)
        for (int v : t)
            ++first[static_cast<size_t>(v) + 1];
    for (size_t v = 0; v < verts.size(); ++v)
        first[v + 1] += first[v];
    std::vector<Edge>& edges = scratch.edges;
    edges.resize(nt * 3);
    std::vector<int>& fill = scratch.fill;
    fill.assign(first.begin(), first.end() - 1);
    for (size_t t = 0; t < nt; ++t)
        for (int k = 0; k < 3; ++k) {
            const int from = tris[t][static_cast<size_t>(k)];
            edges[static_cast<size_t>(fill[static_cast<size_t>(from)]++)] = {
                tris[t][static_cast<size_t>((k + 1) % 3)], static_cast<int>(t)};
        }
    std::vector<Piece>& pieces = scratch.pieces;
    pieces.assign(nt, Piece{});
    for (size_t t = 0; t < nt; ++t) {
        Piece& p = pieces[t];
        p.count = 3;
        for (size_t k = 0; k < 3; ++k) {
            const int a = tris[t][k], b = tris[t][(k + 1) % 3];
            p.corner[k] = a;
            p.across[k] = -1;
            for (int e = first[static_cast<size_t>(b)]; e < first[static_cast<size_t>(b) + 1]; ++e) {
                if (edges[static_cast<size_t>(e)].to == a) {
                    p.across[k] = edges[static_cast<size_t>(e)].tri;
                    break;
                }
            }
        }
    }
    // Which piece holds each triangle now (union-find with path halving).
    std::vector<int>& holder = scratch.holder;
    holder.resize(nt);
    for (size_t t = 0; t < nt; ++t)
        holder[t] = static_cast<int>(t);
    auto find = [&](int t) {
        while (holder[static_cast<size_t>(t)] != t) {
            holder[static_cast<size_t>(t)] = holder[static_cast<size_t>(holder[static_cast<size_t>(t)])];
            t = holder[static_cast<size_t>(t)];
        }
        return t;
    };
    std::vector<char>& alive = scratch.alive;
    alive.assign(tris.size(), 1);
    std::vector<Vector2>& ring = scratch.ring;

    for (size_t p = 0; p < pieces.size(); ++p) {
        if (!alive[p]) continue;
        bool merged = true;
        while (merged) {
            merged = false;
            Piece& P = pieces[p];
            for (int k = 0; k < P.count && !merged; ++k) {
                if (P.across[static_cast<size_t>(k)] < 0) continue;
                const int q = find(P.across[static_cast<size_t>(k)]);
                if (q == static_cast<int>(p) || !alive[static_cast<size_t>(q)]) continue;
                const Piece& Q = pieces[static_cast<size_t>(q)];
                if (P.count + Q.count - 2 > ConvexDecomposer::kMaxCorners) continue;
                const int a = P.corner[static_cast<size_t>(k)];
                const int b = P.corner[static_cast<size_t>((k + 1) % P.count)];
                // Q holds the shared edge the other way round: b to a.
                int qb = -1;
                for (int j = 0; j < Q.count; ++j)
                    if (Q.corner[static_cast<size_t>(j)] == b &&
                        Q.corner[static_cast<size_t>((j + 1) % Q.count)] == a)
                        qb = j;
                if (qb < 0) continue;
                // Both pieces are convex, so only the two corners where they join can turn the wrong way:
                // at a (from P's corner before it into Q's after it) and at b (the other way round).
                auto vert = [&](int id) { return verts[static_cast<size_t>(id)]; };
                const Vector2 pa = vert(P.corner[static_cast<size_t>((k + P.count - 1) % P.count)]);
                const Vector2 pb = vert(P.corner[static_cast<size_t>((k + 2) % P.count)]);
                const Vector2 qa = vert(Q.corner[static_cast<size_t>((qb + 2) % Q.count)]);
                const Vector2 qbv = vert(Q.corner[static_cast<size_t>((qb + Q.count - 1) % Q.count)]);
                if (Cross(pa, vert(a), qa) < -1e-12 || Cross(qbv, vert(b), pb) < -1e-12) continue;
                // P without the shared edge runs b … a; Q then runs on from a back to b.
                Piece m;
                for (int s = 0; s < P.count; ++s) {
                    const int i = (k + 1 + s) % P.count;
                    m.corner[static_cast<size_t>(m.count)] = P.corner[static_cast<size_t>(i)];
                    m.across[static_cast<size_t>(m.count)] = P.across[static_cast<size_t>(i)];
                    ++m.count;
                }
                // The last corner copied is a; its edge continues into Q.
                for (int s = 1; s < Q.count; ++s) {
                    const int j = (qb + 1 + s) % Q.count;  // from the corner after a on
                    m.across[static_cast<size_t>(m.count - 1)] =
                        Q.across[static_cast<size_t>((j + Q.count - 1) % Q.count)];
                    if (s + 1 == Q.count) break;  // back at b: already the first corner
                    m.corner[static_cast<size_t>(m.count)] = Q.corner[static_cast<size_t>(j)];
                    ++m.count;
                }
                // A vertex used twice would make a pinched ring, not a polygon.
                bool pinched = false;
                for (int i = 0; i < m.count && !pinched; ++i)
                    for (int j = i + 1; j < m.count && !pinched; ++j)
                        pinched = m.corner[static_cast<size_t>(i)] == m.corner[static_cast<size_t>(j)];
                if (pinched) continue;
                alive[static_cast<size_t>(q)] = 0;
                holder[static_cast<size_t>(q)] = static_cast<int>(p);
                P = m;
                merged = true;
            }
        }
    }
    // Each piece once more through the hull, into the result's storage.
    std::vector<Vector2>& hull = scratch.hull;
    size_t n = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
        if (!alive[p]) continue;
        ring.clear();
        for (int s = 0; s < pieces[p].count; ++s)
            ring.push_back(verts[static_cast<size_t>(pieces[p].corner[static_cast<size_t>(s)])]);
        ConvexDecomposer::HullInto(ring, weldDistance, minArea, hull);
        if (hull.empty() || hull.size() > static_cast<size_t>(ConvexDecomposer::kMaxCorners)) {
            ++result.droppedPieces;
            continue;
        }
        if (n == result.pieces.size()) result.pieces.emplace_back();
        result.pieces[n++].assign(hull.begin(), hull.end());
    }
    result.pieces.resize(n);
}
}  // namespace

bool ConvexDecomposer::IsConvex(const std::vector<Vector2>& path) {
    std::vector<Vector2> p = path;
    if (Area(p) < 0) std::reverse(p.begin(), p.end());
    return ConvexCcw(p);
}

std::vector<Vector2> ConvexDecomposer::Hull(const std::vector<Vector2>& points, float weldDistance,
                                            float minArea) {
    std::vector<Vector2> hull;
    HullInto(points, weldDistance, minArea, hull);
    return hull;
}

void ConvexDecomposer::HullInto(const std::vector<Vector2>& points, float weldDistance, float minArea,
                                std::vector<Vector2>& hull) {
    // The welded corners live in a buffer kept per thread, so that hulls made piece after piece do not
    // allocate.
    thread_local std::vector<Vector2> kept;
    kept.clear();
    hull.clear();
    // Weld against every corner kept so far, as the simulation itself does when it takes a polygon.
    float weld2 = weldDistance * weldDistance;
    for (const Vector2& v : points) {
        bool unique =
            std::none_of(kept.begin(), kept.end(), [&](Vector2 k) { return (k - v).SqrMagnitude() < weld2; });
        if (unique) kept.push_back(v);
    }
    if (kept.size() < 3) return;
    // Monotone chain; collinear points are left out.
    std::sort(kept.begin(), kept.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    hull.resize(kept.size() * 2);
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
    if (hull.size() < 3 || Area(hull) < minArea) hull.clear();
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
    // Clipper throws on coordinates beyond its range, and llround of such a product is undefined: a path
    // that does not fit is refused whole rather than bent to the range.
    constexpr double limit = static_cast<double>(Clipper::MaxCoordinate);
    auto fits = [&](double v) { return std::isfinite(v) && std::fabs(v * kFixedScale) < limit; };
    ClipperLib::Paths input;
    for (const auto& path : paths) {
        if (path.size() < 3) continue;
        if (!std::all_of(path.begin(), path.end(), [&](Vector2 v) { return fits(v.x) && fits(v.y); })) {
            ++result.refusedPaths;
            continue;
        }
        ClipperLib::Path p;
        p.reserve(path.size());
        for (const Vector2& v : path)
            p.push_back({static_cast<ClipperLib::cInt>(std::llround(v.x * kFixedScale)),
                         static_cast<ClipperLib::cInt>(std::llround(v.y * kFixedScale))});
        input.push_back(std::move(p));
    }
    if (input.empty()) return result;
    Triangulation tri;
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(input, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        Triangulator::Append(tree, tri);
    } catch (const std::exception&) {
        result.refusedPaths += static_cast<int>(input.size());
        return result;
    }
    const int refused = result.refusedPaths;
    FromTriangulation(tri, kFixedScale, weldDistance, minArea, result);
    result.refusedPaths = refused;
    return result;
}

ConvexDecomposer::Result ConvexDecomposer::FromTriangulation(const Triangulation& triangulation, double scale,
                                                             float weldDistance, float minArea) {
    Result result;
    FromTriangulation(triangulation, scale, weldDistance, minArea, result);
    return result;
}

void ConvexDecomposer::FromTriangulation(const Triangulation& triangulation, double scale, float weldDistance,
                                         float minArea, Result& result) {
    result.droppedPieces = 0;
    MergeTriangles(triangulation, scale, weldDistance, minArea, result);
}

}  // namespace engine
