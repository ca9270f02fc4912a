#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;

// One point where two colliders touch, as seen by the receiving side when the touch began: the normal
// points from the other collider towards the receiver's own.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    // Signed gap between the shapes at this point (negative when they overlap).
    float separation = 0.0f;
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
};

}  // namespace engine
