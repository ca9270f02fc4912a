/*
 * Turns polygons with holes into triangles. The path forms of Append copy their input into
 * contours of doubles for Run, which cleans them, logs what it skips and has the rest
 * triangulated; the tree form calls a path form once per filled outline. Triangles go behind what
 * out already holds, so several polygons can share one result. False means that something was
 * skipped or failed, yet out may still have grown. The Triangulate forms drop that flag, leaving
 * only the log.
 */
#include "engine/geometry/Triangulator.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/geometry/ConstrainedDelaunay.h"

namespace engine {
namespace {

using Point = Triangulation::Point;
using Contour = std::vector<Point>;

// Whether some point lies off the line through the first two distinct points. A contour without that has
// no inside at all (a self-crossing one may still have a signed area of zero, so the area will not do).
bool HasArea(const Contour& c) {
    if (c.size() < 3) return false;
    const Point& a = c[0];
    const Point& b = c[1];
    for (std::size_t i = 2; i < c.size(); ++i) {
        // Twice the signed area of the triangle a, b, c[i], which is zero when the three are
        // collinear. For (0,0), (2,0), (1,3) it is 2*3 - 0*1 = 6. If a equalled b it would be zero
        // for every point, so repeats have to be merged beforehand.
        if ((b.x - a.x) * (c[i].y - a.y) - (b.y - a.y) * (c[i].x - a.x) != 0.0) return true;
    }
    return false;
}

// Drops points that are not finite and merges repeated consecutive points (also last onto first).
// Returns false, with an error line naming the contour, when nothing with an area is left.
bool CleanContour(Contour& c, const std::string& name, int& nonFinite) {
    Contour kept;
    kept.reserve(c.size());
    for (const Point& p : c) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            ++nonFinite;
            continue;
        }
        // Compares with the last kept point, so equal points separated only by a dropped one merge
        // too.
        if (kept.empty() || !(kept.back() == p)) kept.push_back(p);
    }
    // Contours close by themselves, so an explicit closing point is a repeat: A B C A becomes A B
    // C.
    while (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    c = std::move(kept);
    if (!HasArea(c)) {
        Log::Error("Triangulator: skipped " + name + ": it has no area (" + std::to_string(c.size()) +
                   " distinct points)");
        return false;
    }
    return true;
}

bool Run(Contour outer, std::vector<Contour> holes, Triangulation& out) {
    bool whole = true;
    int nonFinite = 0;
    std::vector<Contour> contours;
    contours.reserve(holes.size() + 1);
    // Holes count only together with an outer contour. Left alone, the even-odd fill would turn
    // them into filled areas.
    if (CleanContour(outer, "the outer contour", nonFinite)) {
        contours.push_back(std::move(outer));
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (CleanContour(holes[i], "hole " + std::to_string(i), nonFinite)) {
                contours.push_back(std::move(holes[i]));
            } else {
                whole = false;
            }
        }
    } else {
        whole = false;
    }
    if (nonFinite > 0) {
        Log::Error("Triangulator: dropped " + std::to_string(nonFinite) +
                   " point(s) that are not finite numbers");
        whole = false;
    }
    if (contours.empty()) return false;

    std::string error;
    // On failure out keeps the triangles of earlier calls untouched.
    if (!detail::ConstrainedDelaunay(contours, out, error)) {
        Log::Error("Triangulator: triangulation failed: " + error);
        return false;
    }
    return whole;
}

Contour ToContour(const std::vector<Vector2>& points) {
    Contour c;
    c.reserve(points.size());
    for (const Vector2& p : points)
        c.push_back({p.x, p.y});
    return c;
}

// Integers up to 2^53 in size convert exactly; larger ones round to the nearest double.
Contour ToContour(const ClipperLib::Path& path) {
    Contour c;
    c.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) {
        c.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
    }
    return c;
}

}  // namespace

bool Triangulator::Append(const std::vector<Vector2>& outer, const std::vector<std::vector<Vector2>>& holes,
                          Triangulation& out) {
    std::vector<Contour> h;
    h.reserve(holes.size());
    for (const auto& hole : holes)
        h.push_back(ToContour(hole));
    return Run(ToContour(outer), std::move(h), out);
}

bool Triangulator::Append(const ClipperLib::Path& outer, const ClipperLib::Paths& holes, Triangulation& out) {
    std::vector<Contour> h;
    h.reserve(holes.size());
    for (const auto& hole : holes)
        h.push_back(ToContour(hole));
    return Run(ToContour(outer), std::move(h), out);
}

bool Triangulator::Append(const ClipperLib::PolyTree& tree, Triangulation& out) {
    bool all = true;
    ClipperLib::Paths holes;
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
        // GetNext visits the whole tree, so an island inside a hole turns up as a node of its own
        // and gets its own call. That is why only direct children are collected as holes below.
        if (node->IsHole() || node->IsOpen()) continue;
        holes.clear();
        for (const ClipperLib::PolyNode* child : node->Childs) {
            if (child->IsHole()) holes.push_back(child->Contour);
        }
        // A polygon that fails does not stop the walk; the remaining ones are still added.
        if (!Append(node->Contour, holes, out)) all = false;
    }
    return all;
}

Triangulation Triangulator::Triangulate(const std::vector<Vector2>& outer,
                                        const std::vector<std::vector<Vector2>>& holes) {
    Triangulation t;
    Append(outer, holes, t);
    return t;
}

Triangulation Triangulator::Triangulate(const ClipperLib::Path& outer, const ClipperLib::Paths& holes) {
    Triangulation t;
    Append(outer, holes, t);
    return t;
}

Triangulation Triangulator::Triangulate(const ClipperLib::PolyTree& tree) {
    Triangulation t;
    Append(tree, t);
    return t;
}

}  // namespace engine
