#pragma once

namespace engine {

// Range a hinge may turn through, in degrees relative to its starting angle.
struct JointAngleLimits2D {
    float min = 0.0f;
    float max = 359.0f;
};

}  // namespace engine
