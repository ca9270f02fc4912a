#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// One hit of a ray, line or circle cast. An empty hit has no collider.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body, or nullptr for a static collider
    Vector2 point;                     // where the cast touched the collider
    Vector2 normal;                    // the surface normal there
    Vector2 centroid;                  // centre of the cast shape at the hit (the point, for rays)
    float distance = 0.0f;             // from the origin along the direction
    float fraction = 0.0f;             // distance over the cast's length

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
