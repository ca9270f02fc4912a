#pragma once

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
}

namespace sample {

// Moves the points of the line renderer on its object along a travelling sine wave.
class WaveLine : public engine::Component {
public:
    BRIMFUL_COMPONENT(WaveLine)

    WaveLine(float halfWidth, float amplitude, int points)
        : halfWidth_(halfWidth), amplitude_(amplitude), points_(points) {}
    void Awake() override;
    void Update() override;

private:
    void Shape();

    float halfWidth_;
    float amplitude_;
    int points_;
    float phase_ = 0.0f;
    engine::LineRenderer* line_ = nullptr;
};

}  // namespace sample
