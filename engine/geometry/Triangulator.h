#pragma once

#include <vector>

#include "engine/geometry/Clipper.h"
#include "engine/geometry/Triangulation.h"
#include "engine/math/Vector2.h"

namespace engine {

// Constrained Delaunay triangulation of polygons with holes. A polygon is an outer contour and the
// holes inside it, each a closed list of points in any orientation (the last point joins the first).
// Coverage follows the even-odd rule, so crossing or overlapping contours still give a sane result.
// Repeated consecutive points are merged; points that are not finite numbers and contours without area
// are dropped with an error line; nothing throws.
class Triangulator {
public:
    // Triangulates one polygon and appends its triangles to out. Returns true when the whole input was
    // used. Returns false when something was dropped (bad points, holes without area: the rest is still
    // triangulated) or when nothing could be triangulated (an outer contour without area, or a failure
    // of the triangulation: nothing is appended).
    static bool Append(const std::vector<Vector2>& outer, const std::vector<std::vector<Vector2>>& holes,
                       Triangulation& out);
    // The same for fixed-point contours as Clipper gives them; coordinates come back unscaled.
    static bool Append(const ClipperLib::Path& outer, const ClipperLib::Paths& holes, Triangulation& out);
    // Every outer contour of a Clipper tree with its holes, each triangulated on its own, in the tree's
    // depth-first order; islands inside holes are outer contours of their own. True when all succeeded.
    static bool Append(const ClipperLib::PolyTree& tree, Triangulation& out);

    // The same into a fresh triangulation (errors are only logged).
    static Triangulation Triangulate(const std::vector<Vector2>& outer,
                                     const std::vector<std::vector<Vector2>>& holes = {});
    static Triangulation Triangulate(const ClipperLib::Path& outer, const ClipperLib::Paths& holes = {});
    static Triangulation Triangulate(const ClipperLib::PolyTree& tree);
};

}  // namespace engine
