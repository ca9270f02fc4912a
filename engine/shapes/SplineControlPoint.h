#pragma once

#include "engine/math/Vector3.h"
#include "engine/shapes/ShapeTangentMode.h"

namespace engine {

// One control point of a spline, in the owner's local space (z is kept but the curve lives in the
// x-y plane).
struct SplineControlPoint {
    // Height a new point gets: the edge strip is drawn at the profile's full width there.
    static constexpr float DefaultHeight = 1.0f;

    Vector3 position{};
    // Incoming and outgoing handles, relative to the position.
    Vector3 leftTangent{};
    Vector3 rightTangent{};
    ShapeTangentMode mode = ShapeTangentMode::Linear;
    // Scales the edge strip's width at this point (interpolated along the segments on each side).
    float height = DefaultHeight;
    // Which edge sprite of the profile the segment starting at this point uses.
    int spriteIndex = 0;
    // Whether a sharp turn at this point is drawn with a corner piece (otherwise the strip bends).
    bool corner = true;
};

}  // namespace engine
