#pragma once

#include "engine/core/Component.h"

namespace brimful {

// The drawing pencil's wiggle: the pencil rocks about its tip while it moves. speed scales the
// animation (0 holds it still); the drawing controller sets it from the pointer speed.
class PencilWiggle : public engine::Component {
public:
    BRIMFUL_COMPONENT(PencilWiggle)

    // Playback speed of the wiggle, 0..4.
    float speed = 0.0f;
    // Rocks per second at speed 1, and the largest swing either way, in degrees.
    static constexpr float Frequency = 2.0f;
    static constexpr float Swing = 6.0f;

    void Update() override;

private:
    float phase_ = 0.0f;
};

}  // namespace brimful
