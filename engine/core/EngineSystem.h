#pragma once

namespace engine {

// A service that takes part in the frame (physics, input, tweens, rendering, sound). Each phase hook is
// called once per frame, or per fixed step, in the engine's one order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before anything else in the frame (reading input).
    virtual void FrameBegin() {}
    // After FixedUpdate of every component, once per fixed step (the physics step and its callbacks).
    virtual void FixedStep(float /*dt*/) {}
    // After Update and the routines waiting a frame (tweens).
    virtual void AfterUpdate() {}
    // After LateUpdate (drawing the frame).
    virtual void Render() {}
    // After end-of-frame routines and before deferred destroys.
    virtual void FrameEnd() {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

}  // namespace engine
