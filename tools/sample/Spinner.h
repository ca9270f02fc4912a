#pragma once

#include "engine/core/Component.h"

namespace sample {

// Turns its object about the view axis at a steady rate.
class Spinner : public engine::Component {
public:
    BRIMFUL_COMPONENT(Spinner)

    explicit Spinner(float degreesPerSecond = 30.0f) : degreesPerSecond_(degreesPerSecond) {}
    void Update() override;

private:
    float degreesPerSecond_;
    float angle_ = 0.0f;
};

}  // namespace sample
