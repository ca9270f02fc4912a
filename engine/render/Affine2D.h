#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Transform;

// A 2D affine map: p ↦ origin + x·axisX + y·axisY. Renderers use it for an object's local → world
// placement in the view plane (z is dropped).
struct Affine2D {
    Vector2 origin{0, 0};
    Vector2 axisX{1, 0};
    Vector2 axisY{0, 1};

    constexpr Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    // The transform's local → world map in the plane.
    static Affine2D FromTransform(const Transform& t);
};

}  // namespace engine
