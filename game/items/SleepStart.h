#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Rigidbody2D;
}

namespace brimful {

// Keeps the body of its object still until it is woken: the body turns kinematic when the scene starts,
// and Simulate gives it back to the simulation. The gameplay flow wakes the glasses this way once the
// level has faded in.
class SleepStart : public engine::Component {
public:
    BRIMFUL_COMPONENT(SleepStart)

    // The body of its object (taken when the scene starts, or at the first Simulate).
    engine::Handle<engine::Rigidbody2D> rb;

    // Wakes the body: it stops being kinematic.
    void Simulate();

    void Start() override;

private:
    bool woken_ = false;
};

}  // namespace brimful
