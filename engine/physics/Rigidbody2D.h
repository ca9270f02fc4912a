#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsEnums.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

// A rigid body in the 2D simulation. Its colliders are the enabled colliders on its object and below it
// (up to the next body further down). Position and rotation follow the object's transform both ways:
// the simulation writes its poses back after every step, and a transform moved by other code is carried
// into the body at the next step (or at once through Physics2D::SyncTransforms). Angles are in degrees.
// The body exists while the component is enabled and its object active; re-enabling starts it at rest.
class Rigidbody2D : public Component {
public:
    BRIMFUL_COMPONENT(Rigidbody2D)

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    // Shortcut: kinematic or dynamic.
    bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);
    // Whether the body takes part in the simulation at all (off: no contacts, no queries hit it).
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    RigidbodyConstraints2D Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    // Shortcut for the rotation constraint.
    bool FreezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    // Mass of the body. Unless auto mass is on, it is set here (default 1) and the colliders only give
    // its distribution; with auto mass it comes from the colliders' areas and densities.
    float Mass() const;
    void SetMass(float mass);
    bool UseAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool useAutoMass);
    // Rotational inertia about the centre of mass.
    float Inertia() const;
    Vector2 WorldCenterOfMass() const;

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Velocity of a world point fixed to the body.
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    // World position of the body's origin and its rotation in degrees.
    Vector2 Position() const;
    void SetPosition(Vector2 position);
    float Rotation() const;
    void SetRotation(float degrees);
    // Moves the body to the target over the next step, pushing what is in the way (kinematic bodies
    // arrive exactly).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    // Whether its step's end places it (a move or turn target, a frozen position), beyond writing its pose.
    bool PlacesAfterStep() const;
    // Asks for the memory that its pose, speed and sleep are read from, for a pass over a crowd of
    // bodies that reads them a few bodies later.
    void Prefetch() const;
    void WakeUp();
    void Sleep();
    RigidbodySleepMode2D SleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);

    CollisionDetectionMode2D CollisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);
    // Makes the detection mode follow the body's speed: continuous while it moves faster than speed
    // (world units per second) at the start of a physics step, discrete otherwise. Small fast bodies
    // need sweeping only while they are fast, and sweeps are costly in a settled crowd. 0 or less
    // stops following and leaves the mode as it is.
    void SetContinuousAboveSpeed(float speed);
    float ContinuousAboveSpeed() const { return continuousAboveSpeed_; }
    // Makes the detection mode follow what comes near: continuous in a step that starts with a body
    // near it (one whose broad-phase box overlaps its own, which reaches ahead of fast bodies) moving
    // faster than speed relative to it, discrete otherwise. For thin bodies that small fast ones must
    // not pass through, even ones set moving by a blow within the step; sweeping them only then spares
    // the cost of sweeping against every small body resting on them. 0 or less stops following.
    void SetContinuousNearSpeed(float speed);
    float ContinuousNearSpeed() const { return continuousNearSpeed_; }
    // Keeps the body's centre out of other bodies' shapes without sweeping: after each step the path of
    // its centre over the step (taken relative to each body it may have met) is traced through the shapes
    // it could touch, except those of other bodies kept out this way, and a centre that went into one is
    // put back where it met it, without its speed into it (the touch the next step begins still reports
    // the speed it came with). For crowds of small
    // bodies that must not pass through thin walls, whether they fall or are struck: sweeping every body near
    // a wall is costly in a crowd, and these bodies may pass through one another.
    void SetKeptOut(bool keptOut) { keptOut_ = keptOut; }
    bool KeptOut() const { return keptOut_; }

    // Colliders attached to this body now.
    const std::vector<Collider2D*>& AttachedColliders() const { return attached_; }
    // The simulation's body while it exists (for the physics area itself).
    b2Body* Body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyConstraints();
    // Brings pending colliders onto the body.
    void Sync() const;
    // Logs an error for a non-finite value and returns false.
    bool CheckFinite(bool finite, const char* what) const;
    // Carries a placement changed by other code into the body.
    void ReadTransform();
    void WritePoseToTransform();
    void PreStep(float dt);
    // Whether the body or one near it moves faster than continuousNearSpeed_ relative to it.
    bool FastNear() const;
    void PostStep();

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    int listIndex_ = -1;
    std::vector<Collider2D*> attached_;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    float continuousAboveSpeed_ = 0.0f;
    float continuousNearSpeed_ = 0.0f;
    bool keptOut_ = false;
    bool massDirty_ = false;
    // The body's pose at the start of the last step (metres; rotation as sine and cosine).
    float startX_ = 0, startY_ = 0, startSin_ = 0, startCos_ = 1;
    // The body the last step put this one back out of (see SetKeptOut), and the velocity into it that it
    // took away (metres per second).
    const b2Body* keptOutOf_ = nullptr;
    float keptOutVX_ = 0, keptOutVY_ = 0;
    // The least move (metres) after which a kept-out body's centre may have gone into a shape, as its
    // shapes give it; below 0 until worked out after they last changed.
    float keepOutLeast_ = -1;
    // Velocities kept while there is no simulation body.
    Vector2 velocity_{};
    float angularVelocity_ = 0.0f;

    // Transform bookkeeping: the placement versions seen after the last read or write, and the pose
    // last written or read (in the simulation's metres).
    uint64_t seenPlacement_ = 0;
    float writtenX_ = 0, writtenY_ = 0, writtenAngle_ = 0;

    // Frozen axes hold these values across a step (metres).
    Vector2 frozenPosition_;
    // Pending MovePosition / MoveRotation.
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vector2 moveTarget_;      // world units
    float rotateTarget_ = 0;  // radians
    Vector2 savedVelocity_;   // metres per second
    float savedAngular_ = 0;
    // Seconds the body's average velocity has stayed below the world's sleep speeds, and that average
    // (metres and radians per second; see PhysicsWorld::AverageRest).
    float restTime_ = -1;  // below 0: no average yet
    float restVX_ = 0, restVY_ = 0, restW_ = 0;
};

}  // namespace engine
