/*
 * Keeps the settings of a hinge and turns them into a Box2D revolute joint once the bodies it
 * needs exist. Enabling registers the hinge with the physics world and tries to build; a failed
 * try leaves jointsDirty_ set on the world. Changes to bodies, anchors or collision go through
 * Rebuild, while limits and motor are also written straight to a live joint. Angles are degrees
 * here and radians in Box2D.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// A torque is a force times an arm, so it grows with the square of the length scale.
float MotorTorqueInMetres(const PhysicsWorld& world, float torque) {
    // With a length scale of 0.5, a torque of 8 becomes 8 * 0.5 * 0.5 = 2.
    const float metres = world.LengthScale();
    return torque * metres * metres;
}
b2RevoluteJoint* Revolute(b2Joint* j) {
    return static_cast<b2RevoluteJoint*>(j);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// The joint's user data points at this object, so the joint must not outlive it. A negative
// listIndex_ counts as not registered, with nothing to undo.
HingeJoint2D::~HingeJoint2D() {
    if (world_ && listIndex_ >= 0) {
        DestroyJoint();
        world_->RemoveJoint(this);
    }
}

void HingeJoint2D::OnEnable() {
    world_ = &PhysicsWorld::Get();
    world_->AddJoint(this);
    // The body may come later (another component, or the object's own activation order).
    if (!TryBuild()) world_->jointsDirty_ = true;
}

void HingeJoint2D::OnDisable() {
    if (!world_ || listIndex_ < 0) return;
    DestroyJoint();
    world_->RemoveJoint(this);
}

bool HingeJoint2D::TryBuild() {
    // An existing joint counts as success, so new settings only get in after DestroyJoint, as in
    // Rebuild.
    if (joint_) return true;
    if (broken_ || !world_ || listIndex_ < 0) return false;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own || !own->Body()) return false;
    Rigidbody2D* connected = connected_.Get();
    // Without hadConnected_, a vanished body would look like none was ever set, and the hinge
    // would be pinned to the ground instead.
    if (hadConnected_ && !connected) {
        // The body it was pinned to is gone for good.
        broken_ = true;
        return false;
    }
    // Not marked broken: the connected body may still get its Box2D body, and a later try can
    // succeed.
    if (connected && !connected->Body()) return false;
    if (connected == own) {
        // Refused once; a new connected body tries again.
        Log::Error("HingeJoint2D on " + gameObject()->Name() + ": cannot connect a body to itself");
        broken_ = true;
        return false;
    }
    // The hinge's own body is B in either case; WorldAnchor and the motor setters rely on that.
    b2Body* bodyA = connected ? connected->Body() : world_->GroundBody();
    b2Body* bodyB = own->Body();
    Vector3 wa = transform()->TransformPoint({anchor_.x, anchor_.y, 0.0f});
    // Recomputed at each build from where the own anchor is now, so both anchors start at the same
    // world point.
    if (autoConfigure_) {
        if (connected) {
            Vector3 c = connected->transform()->InverseTransformPoint(wa);
            connectedAnchor_ = {c.x, c.y};
        } else {
            connectedAnchor_ = {wa.x, wa.y};
        }
    }
    // Without a connected body the connected anchor is already in world space.
    Vector2 wc = connectedAnchor_;
    if (connected) {
        Vector3 c = connected->transform()->TransformPoint({connectedAnchor_.x, connectedAnchor_.y, 0.0f});
        wc = {c.x, c.y};
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(world_->ToMetres(wc));
    def.localAnchorB = bodyB->GetLocalPoint(world_->ToMetres(Vector2{wa.x, wa.y}));
    // The pose at build time becomes angle zero: with A at 10 and B at 40 degrees the reference is
    // 30, and limits count from there. A rebuild therefore moves the zero.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = useLimits_;
    // Box2D needs lower <= upper, so limits given as 30 and -10 become -10 to 30.
    def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = MotorTorqueInMetres(*world_, motor_.maxMotorTorque);
    def.collideConnected = enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world_->World().CreateJoint(&def);
    // Creating a joint does not wake bodies, and sleeping ones would ignore it.
    bodyA->SetAwake(true);
    bodyB->SetAwake(true);
    return true;
}

void HingeJoint2D::DestroyJoint() {
    if (joint_ && world_) world_->World().DestroyJoint(joint_);
    joint_ = nullptr;
}

// Box2D fixes bodies, local anchors and collideConnected when a joint is created, so changing them
// takes a new joint.
void HingeJoint2D::Rebuild() {
    if (!world_ || listIndex_ < 0) return;
    DestroyJoint();
    if (!TryBuild()) world_->jointsDirty_ = true;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    hadConnected_ = body != nullptr;
    // A new choice of body, null included, lifts the block left by a lost body or a
    // self-connection.
    broken_ = false;
    Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    if (!Finite(anchor)) {
        Log::Error("HingeJoint2D on " + gameObject()->Name() + ": refused a non-finite anchor");
        return;
    }
    anchor_ = anchor;
    Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    if (!Finite(anchor)) {
        Log::Error("HingeJoint2D on " + gameObject()->Name() + ": refused a non-finite connected anchor");
        return;
    }
    connectedAnchor_ = anchor;
    // Otherwise the next TryBuild would overwrite the anchor just given.
    autoConfigure_ = false;
    Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Rebuild();
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    // Without a joint the stored flag waits for TryBuild.
    if (joint_) Revolute(joint_)->EnableLimit(on);
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) {
        Log::Error("HingeJoint2D on " + gameObject()->Name() + ": refused non-finite limits");
        return;
    }
    limits_ = limits;
    if (joint_)
        Revolute(joint_)->SetLimits(std::min(limits.min, limits.max) * Mathf::Deg2Rad,
                                    std::max(limits.min, limits.max) * Mathf::Deg2Rad);
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    if (joint_) {
        Revolute(joint_)->EnableMotor(on);
        joint_->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
        Log::Error("HingeJoint2D on " + gameObject()->Name() + ": refused a non-finite motor");
        return;
    }
    motor_ = motor;
    if (joint_) {
        Revolute(joint_)->SetMotorSpeed(motor.motorSpeed * Mathf::Deg2Rad);
        Revolute(joint_)->SetMaxMotorTorque(
            MotorTorqueInMetres(*world_, std::max(0.0f, motor.maxMotorTorque)));
        joint_->GetBodyB()->SetAwake(true);
    }
}

// Measured from the pose the joint was built in; 0 while there is no joint.
float HingeJoint2D::JointAngle() const {
    return joint_ ? Revolute(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
    return joint_ ? Revolute(joint_)->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

Vector2 HingeJoint2D::WorldAnchor() const {
    // A live joint answers from the simulated body, otherwise the transform gives the place.
    if (joint_) {
        return world_->ToUnits(joint_->GetAnchorB());
    }
    Vector3 w = transform()->TransformPoint({anchor_.x, anchor_.y, 0.0f});
    return {w.x, w.y};
}

Vector2 HingeJoint2D::WorldConnectedAnchor() const {
    if (joint_) {
        return world_->ToUnits(joint_->GetAnchorA());
    }
    if (Rigidbody2D* c = connected_.Get()) {
        Vector3 w = c->transform()->TransformPoint({connectedAnchor_.x, connectedAnchor_.y, 0.0f});
        return {w.x, w.y};
    }
    return connectedAnchor_;
}

}  // namespace engine
