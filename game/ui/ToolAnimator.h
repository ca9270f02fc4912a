#pragma once

#include "engine/core/Component.h"

namespace brimful {

// The little motion of an in-scene tool sprite while the player works with it: the sprite rocks about
// its working tip and swells a touch, faster as the pointer moves faster. speed scales the animation;
// 0 holds the sprite in its current pose.
class ToolAnimator : public engine::Component {
public:
    BRIMFUL_COMPONENT(ToolAnimator)

    // Playback speed, 0..4 (the HUD derives it from the pointer's speed).
    float speed = 0.0f;
    // Rocks per second at speed 1, the largest swing either way in degrees, and the largest extra
    // scale of the swell (0.05 = 5 % larger at the peak).
    float frequency = 2.0f;
    float swing = 8.0f;
    float swell = 0.0f;

    void Update() override;

private:
    float phase_ = 0.0f;
};

}  // namespace brimful
