#pragma once

namespace engine {

// A hinge motor: the turning speed it aims for (degrees per second) and the most torque it may use.
struct JointMotor2D {
    float motorSpeed = 0.0f;
    float maxMotorTorque = 10000.0f;
};

}  // namespace engine
