#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/physics/JointAngleLimits2D.h"
#include "engine/physics/JointMotor2D.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Pins the Rigidbody2D on its object to a connected body, or to a fixed world point, letting it turn
// about the pin. anchor is a point in this object's space; connectedAnchor one in the connected body's
// object space, or a world point when there is no connected body. With autoConfigureConnectedAnchor on
// (the default) the connected anchor is worked out when the joint is made, so that it starts where the
// anchor is. Angles in degrees. The joint lets go for good when the connected body is destroyed.
class HingeJoint2D : public Component {
public:
    BRIMFUL_COMPONENT(HingeJoint2D)

    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    Rigidbody2D* ConnectedBody() const { return connected_.Get(); }
    // nullptr pins to the world.
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 Anchor() const { return anchor_; }
    void SetAnchor(Vector2 anchor);
    Vector2 ConnectedAnchor() const { return connectedAnchor_; }
    // Sets the connected anchor; this turns automatic configuration off.
    void SetConnectedAnchor(Vector2 anchor);
    bool AutoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two joined bodies still collide with each other (default no).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointAngleLimits2D Limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D limits);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);

    // Angle of this body relative to the connected one since the joint was made, and its speed.
    float JointAngle() const;
    float JointSpeed() const;
    // The anchor and the connected anchor in world space (equal while the joint holds).
    Vector2 WorldAnchor() const;
    Vector2 WorldConnectedAnchor() const;
    // Whether the joint acts now (both bodies exist and it has not let go).
    bool IsActive() const { return joint_ != nullptr; }
    // Whether it let go because its connected body was destroyed.
    bool IsBroken() const { return broken_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Makes the joint when both bodies exist; returns whether it exists afterwards.
    bool TryBuild();
    void DestroyJoint();
    void Rebuild();

    PhysicsWorld* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    int listIndex_ = -1;
    bool broken_ = false;
    bool hadConnected_ = false;

    Handle<Rigidbody2D> connected_;
    Vector2 anchor_{};
    Vector2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    JointAngleLimits2D limits_{};
    bool useMotor_ = false;
    JointMotor2D motor_{};
};

}  // namespace engine
