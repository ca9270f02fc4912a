#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace sample {

// A stand-in for a rigid body where the build has no physics area: falls under the sample's gravity,
// bounces on the ground's top with some loss and slides to a stop. It meets nothing but the ground.
class FallingBody : public engine::Component {
public:
    BRIMFUL_COMPONENT(FallingBody)

    FallingBody(float groundTop, float halfHeight) : groundTop_(groundTop), halfHeight_(halfHeight) {}
    void FixedUpdate() override;

    // Gravity for every stand-in body, in world units per second squared.
    static inline float gravity = -9.81f;

private:
    float groundTop_;
    float halfHeight_;
    engine::Vector2 velocity_{};
};

}  // namespace sample
