#pragma once

#include <vector>

#include "engine/geometry/Triangulation.h"
#include "engine/math/Vector2.h"

namespace engine {

// Splits polygon areas into convex pieces the simulation accepts: at most 8 corners, corners further
// apart than a weld distance, no three in a line and a real area. Nothing here logs; callers report what
// was dropped.
class ConvexDecomposer {
public:
    static constexpr int kMaxCorners = 8;

    // What came out of a decomposition.
    struct Result {
        std::vector<std::vector<Vector2>> pieces;  // each counter-clockwise and convex
        int droppedPieces = 0;                     // slivers without usable area
        int refusedPaths = 0;  // outlines beyond the fixed-point range, or all of them when clipping failed
    };

    // The area covered by the closed paths under the even-odd rule (so paths inside others are holes and
    // self-crossing paths are untangled), cut into convex pieces. Points must be finite; a path with a
    // point beyond the fixed-point range of the clipping is left out (counted in refusedPaths).
    static Result Decompose(const std::vector<std::vector<Vector2>>& paths, float weldDistance,
                            float minArea);

    // The area of a triangulation (its vertices divided by scale) cut into convex pieces by merging
    // neighbouring triangles, for callers that have triangulated the area already.
    static Result FromTriangulation(const Triangulation& triangulation, double scale, float weldDistance,
                                    float minArea);
    // The same into result, reusing the storage of the pieces already there.
    static void FromTriangulation(const Triangulation& triangulation, double scale, float weldDistance,
                                  float minArea, Result& result);

    // The convex hull of points, counter-clockwise, with corners closer than weldDistance merged and
    // collinear ones removed. Empty when fewer than three corners or less than minArea remain.
    static std::vector<Vector2> Hull(const std::vector<Vector2>& points, float weldDistance, float minArea);
    // The same into hull, reusing its storage (hull must not be points).
    static void HullInto(const std::vector<Vector2>& points, float weldDistance, float minArea,
                         std::vector<Vector2>& hull);

    // Whether the closed path is convex (no turn the other way beyond rounding) in either orientation.
    static bool IsConvex(const std::vector<Vector2>& path);
};

}  // namespace engine
