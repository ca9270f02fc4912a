#pragma once

namespace engine {

// Surface properties of a collider. Two touching colliders combine their frictions by the geometric mean
// and take the larger bounciness.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace engine
