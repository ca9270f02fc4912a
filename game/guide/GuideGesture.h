#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace brimful {

// A gesture path as a level author draws it: a smooth curve through way points (a Catmull-Rom curve,
// one equal share of the parameter per span between two way points). Sampled into the points of a
// Gesture guide step.
class GuideGesture : public engine::Component {
public:
    BRIMFUL_COMPONENT(GuideGesture)

    // How finely the authoring tool samples a path into a guide step.
    static constexpr int AuthoringDetail = 100;

    // The way points, in order.
    std::vector<engine::Vector3> path;

    // detail + 1 points: point i is the curve at parameter i / detail (0 is the first way point, 1 the
    // last), with z 0. Without way points every point is the origin; detail 0 gives the start alone and a
    // negative detail nothing.
    std::vector<engine::Vector3> GetPath(int detail) const;
    // The curve at parameter u in [0, 1] (clamped), z as the way points have it.
    engine::Vector3 PointAt(float u) const;
};

}  // namespace brimful
