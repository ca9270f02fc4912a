#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// Helpers on closed polygons given as point lists (the last point joins the first).
class PolygonMath {
public:
    // Signed area: positive for counter-clockwise, negative for clockwise, summed in double precision.
    static float SignedArea(const std::vector<Vector2>& path);
    // Whether the path winds counter-clockwise (positive area).
    static bool IsCounterClockwise(const std::vector<Vector2>& path) { return SignedArea(path) > 0.0f; }
    // Reverses the path when it winds the other way; a path without area is left as it is. Returns
    // whether it was reversed.
    static bool SetOrientation(std::vector<Vector2>& path, bool counterClockwise);
    // Whether the point lies inside the polygon by the even-odd rule. Points on an edge may count either
    // way, but always the same way for the same input.
    static bool Contains(const std::vector<Vector2>& path, Vector2 point);
    // The smallest rectangle holding every point; an empty rectangle at the origin for an empty path.
    static Rect Bounds(const std::vector<Vector2>& path);
    // A copy without points that are not finite numbers, without points closer than minDistance to the
    // point kept before them, and without points lying within collinearDistance of the line through their
    // neighbours. Closed paths are also checked across the join; open paths keep both end points.
    // The result may have fewer than three points when the path had no real area.
    static std::vector<Vector2> Simplify(const std::vector<Vector2>& path, float minDistance,
                                         float collinearDistance, bool closed = true);
};

}  // namespace engine
