/*
 * Ties a component to a Box2D body that exists while the component holds one, keeping its settings
 * in members so that they can be changed before there is a body and CreateBody can build one from
 * them. Most setters store the value and pass it on at once when a body exists. World units and
 * degrees come in, metres and radians go to Box2D. Around each simulation step PreStep turns move
 * targets into velocities, and PostStep undoes that, puts frozen axes back and copies the pose to
 * the transform. ReadTransform goes the other way, and both directions share the last exchanged
 * pose and the placement version seen with it.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (world_ && body_) world_->RemoveBody(this);
}

// The order matters: CreateBody converts through world_, so it has to be set first, and the body
// exists by the time the world is told of this component.
void Rigidbody2D::OnEnable() {
    world_ = &PhysicsWorld::Get();
    CreateBody();
    world_->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (world_ && body_) world_->RemoveBody(this);
}

// Returns its argument so that a setter can report and leave in one line, before anything is
// stored. A NaN let through would spread from this body to those it touches in the solver.
bool Rigidbody2D::CheckFinite(bool finite, const char* what) const {
    if (!finite) Log::Error("Rigidbody2D on " + gameObject()->Name() + ": refused a non-finite " + what);
    return finite;
}

void Rigidbody2D::CreateBody() {
    Transform* t = transform();
    Vector3 p = t->Position();
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position = world_->ToMetres(Vector2{p.x, p.y});
    def.angle = t->Rotation().ZDegrees() * Mathf::Deg2Rad;
    def.awake = sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    def.allowSleep = sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.fixedRotation = FreezeRotation();
    def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
    def.gravityScale = gravityScale_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.enabled = simulated_;
    def.linearVelocity = world_->ToMetres(velocity_);
    def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    // The way back from a bare b2Body to its component, so the body must not outlive this object.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->World().CreateBody(&def);
    // The pose is remembered in metres and radians, exactly as handed over, so
    // WritePoseToTransform does nothing until the body has really moved.
    writtenX_ = def.position.x;
    writtenY_ = def.position.y;
    writtenAngle_ = def.angle;
    seenPlacement_ = PhysicsWorld::PlacementVersion(t, nullptr);
    // A target given while there was no body is dropped here; the body starts at the transform's
    // pose.
    hasMoveTarget_ = hasRotateTarget_ = false;
    ApplyMass();
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    world_->World().DestroyBody(body_);
    body_ = nullptr;
    // A body created later starts at rest unless a velocity is set in between.
    velocity_ = {};
    angularVelocity_ = 0.0f;
}

// Works out mass, centre and inertia anew from the shapes, then, unless the mass is automatic,
// rescales them to mass_. It starts from ResetMassData each time, so repeated calls do not pile
// one scaling on another. Only dynamic bodies have mass in Box2D; for the others it just clears
// the dirty mark.
void Rigidbody2D::ApplyMass() {
    massDirty_ = false;
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    body_->ResetMassData();
    if (useAutoMass_) return;
    b2MassData md;
    body_->GetMassData(&md);
    // With shapes of mass 4 and inertia 2 and a mass_ of 1, the inertia becomes 2 × 1 / 4 = 0.5.
    // The test also keeps the division away from zero.
    if (md.mass > 0.0f) {
        // Keep the colliders' distribution of mass, scaled to the mass asked for.
        md.I *= mass_ / md.mass;
    } else {
        // With no mass from shapes there is nothing to scale: the whole mass sits at the body's
        // origin, and without inertia Box2D does not let torques turn it.
        md.center = b2Vec2_zero;
        md.I = 0.0f;
    }
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Rigidbody2D::ApplyConstraints() {
    if (!body_) return;
    body_->SetFixedRotation(FreezeRotation());
    b2Vec2 v = body_->GetLinearVelocity();
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    body_->SetLinearVelocity(v);
    if (!FreezeRotation()) ApplyMass();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(ToB2(type));
    // SetType makes Box2D recompute the mass from the shapes, so a body that has become dynamic
    // needs its set mass applied again.
    ApplyMass();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (body_) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    ApplyConstraints();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    uint32_t c = static_cast<uint32_t>(constraints_);
    uint32_t r = static_cast<uint32_t>(RigidbodyConstraints2D::FreezeRotation);
    // Touches only the rotation bits, so frozen position axes stay as they were.
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? (c | r) : (c & ~r)));
}

void Rigidbody2D::Sync() const {
    // Colliders added since the last step give the body its mass and inertia before it is pushed.
    if (world_ && body_) world_->BeforeQuery();
}

float Rigidbody2D::Mass() const {
    Sync();
    // Box2D gives bodies that are not dynamic a mass of 0, so for them the stored setting is
    // returned. For a dynamic body it is the mass in force, which with automatic mass comes from
    // the shapes.
    return body_ && type_ == RigidbodyType2D::Dynamic ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    if (!CheckFinite(std::isfinite(mass), "mass")) return;
    // Zero and negative masses become 0.0001, since Box2D would take a mass of 0 or less as 1.
    mass_ = std::max(mass, 0.0001f);
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    useAutoMass_ = useAutoMass;
    ApplyMass();
}

float Rigidbody2D::Inertia() const {
    Sync();
    if (!body_) return 0.0f;
    b2MassData md;
    body_->GetMassData(&md);
    const float metres = world_->LengthScale();
    // Box2D gives the inertia about the body's origin; taking off mass × distance² moves it to the
    // centre of mass. Inertia holds a length squared, so it is divided by the scale twice: 8 at a
    // scale of 2 gives 2.
    return (md.I - md.mass * b2Dot(md.center, md.center)) / (metres * metres);
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    Sync();
    if (!body_) return Position();
    return world_->ToUnits(body_->GetWorldCenter());
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!CheckFinite(std::isfinite(scale), "gravity scale")) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!CheckFinite(std::isfinite(drag), "drag")) return;
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!CheckFinite(std::isfinite(drag), "angular drag")) return;
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

Vector2 Rigidbody2D::Velocity() const {
    if (!body_) return velocity_;
    return world_->ToUnits(body_->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!CheckFinite(Finite(velocity), "velocity")) return;
    // Frozen axes are cleared before the value is stored or passed on, so a later CreateBody does
    // not start with a speed along them either.
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) velocity.x = 0;
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) velocity.y = 0;
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    body_->SetLinearVelocity(world_->ToMetres(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(std::isfinite(degreesPerSecond), "angular velocity")) return;
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    if (!body_) return velocity_;
    // Includes what the body's spin adds at that point, not just the speed of its centre.
    return world_->ToUnits(body_->GetLinearVelocityFromWorldPoint(world_->ToMetres(worldPoint)));
}

Vector2 Rigidbody2D::Position() const {
    if (!body_) {
        Vector3 p = transform()->Position();
        return {p.x, p.y};
    }
    return world_->ToUnits(body_->GetPosition());
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!CheckFinite(Finite(position), "position")) return;
    if (!body_) {
        Vector3 p = transform()->Position();
        // The simulation is flat, so the object's depth is carried over unchanged.
        transform()->SetPosition({position.x, position.y, p.z});
        return;
    }
    body_->SetTransform(world_->ToMetres(position), body_->GetAngle());
    // SetTransform does not wake a body, and a sleeping one would not react to what it finds at
    // the new place.
    body_->SetAwake(true);
    // Writes the transform now rather than after the next step, so code that reads it right after
    // this call sees the new place.
    WritePoseToTransform();
}

float Rigidbody2D::Rotation() const {
    return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform()->Rotation().ZDegrees();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite(std::isfinite(degrees), "rotation")) return;
    if (!body_) {
        transform()->SetRotation(Quaternion::FromZ(degrees));
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
    WritePoseToTransform();
}

// Only records the target, in world units; the next PreStep acts on it. A second call before then
// replaces the first.
void Rigidbody2D::MovePosition(Vector2 position) {
    if (!CheckFinite(Finite(position), "move target")) return;
    moveTarget_ = position;
    hasMoveTarget_ = true;
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(std::isfinite(degrees), "move rotation")) return;
    // Unlike moveTarget_, this is kept in the simulation's own unit, radians.
    rotateTarget_ = degrees * Mathf::Deg2Rad;
    hasRotateTarget_ = true;
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite(Finite(force), "force")) return;
    Sync();
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // Force and impulse contain one length, so they scale like one while mass does not. At a scale
    // of 2 an impulse of 3 on a mass of 1.5 becomes 6, giving 4 metres or 2 world units per
    // second, the same as without the scale.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(world_->ToMetres(force), true);
    else
        body_->ApplyForceToCenter(world_->ToMetres(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!CheckFinite(Finite(force) && Finite(worldPoint), "force")) return;
    Sync();
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(world_->ToMetres(force), world_->ToMetres(worldPoint), true);
    else
        body_->ApplyForce(world_->ToMetres(force), world_->ToMetres(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite(std::isfinite(torque), "torque")) return;
    Sync();
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // A torque is a force times an arm, both lengths.
    const float metres = world_->LengthScale();
    // At a scale of 2 a torque of 3 becomes 12. The inertia grows by the same factor of 4, so the
    // turning does not depend on the scale.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque * metres * metres, true);
    else
        body_->ApplyTorque(torque * metres * metres, true);
}

void Rigidbody2D::Prefetch() const {
    if (!body_) return;
    // The body's flags, pose and speed lie over its first three cache lines.
    const char* b = reinterpret_cast<const char*>(body_);
    __builtin_prefetch(b);
    __builtin_prefetch(b + 64);
    __builtin_prefetch(b + 128);
}

bool Rigidbody2D::IsSleeping() const {
    // Without a body the answer is whether one created now would start asleep.
    return body_ ? !body_->IsAwake() : sleepMode_ == RigidbodySleepMode2D::StartAsleep;
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocities and gathered forces of a body put to sleep, so it wakes at
    // rest.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode_ = mode;
    // StartAsleep has its effect only in CreateBody; on a live body it merely allows sleeping.
    // NeverSleep also wakes the body.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::SetContinuousAboveSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Error("Rigidbody2D.SetContinuousAboveSpeed: refused a non-finite speed");
        return;
    }
    // A result of 0 switches this threshold off in PreStep, and negative speeds end up there too.
    continuousAboveSpeed_ = std::max(0.0f, speed);
}

void Rigidbody2D::SetContinuousNearSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Error("Rigidbody2D.SetContinuousNearSpeed: refused a non-finite speed");
        return;
    }
    continuousNearSpeed_ = std::max(0.0f, speed);
}

// Whether this body, or a neighbour relative to it, exceeds continuousNearSpeed_. It needs a body
// and compares squares to avoid roots. With a limit of 6 metres per second, two bodies closing at
// 4 each count as fast: 8² = 64 is over 36, though 4² = 16 is not.
bool Rigidbody2D::FastNear() const {
    const float speed = world_->ToMetres(continuousNearSpeed_);
    const float speed2 = speed * speed;
    const b2Vec2 own = body_->GetLinearVelocity();
    if (own.LengthSquared() > speed2) return true;
    // Box2D keeps a contact as soon as the bounding boxes overlap, so this list also holds
    // neighbours that do not touch yet.
    for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
        if ((e->other->GetLinearVelocity() - own).LengthSquared() > speed2) return true;
    return false;
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    detection_ = mode;
    // A bullet is swept against other moving bodies too, not just fixed ones. While a continuous
    // speed threshold is set on a dynamic body, PreStep chooses the mode itself and replaces the
    // one given here.
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::ReadTransform() {
    Transform* t = transform();
    Vector3 p = t->Position();
    float a = t->Rotation().ZDegrees() * Mathf::Deg2Rad;
    const b2Vec2 m = world_->ToMetres(Vector2{p.x, p.y});
    body_->SetTransform(m, a);
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    // Remembering the pose just read keeps WritePoseToTransform from sending it straight back.
    writtenX_ = m.x;
    writtenY_ = m.y;
    writtenAngle_ = a;
    seenPlacement_ = PhysicsWorld::PlacementVersion(t, nullptr);
}

void Rigidbody2D::WritePoseToTransform() {
    b2Vec2 p = body_->GetPosition();
    float a = body_->GetAngle();
    // Exact comparison is intended: a body that did not move returns the very same floats. Leaving
    // then spares the transform a needless change and the rounding of a trip through world units.
    if (p.x == writtenX_ && p.y == writtenY_ && a == writtenAngle_) return;
    Transform* t = transform();
    const Vector2 u = world_->ToUnits(p);
    // Without a parent, local and world pose are the same, so the local setters do. Position and
    // rotation are tested apart, so a body that only slides keeps its rotation untouched.
    if (!t->Parent()) {
        if (p.x != writtenX_ || p.y != writtenY_) t->SetLocalPosition({u.x, u.y, t->LocalPosition().z});
        if (a != writtenAngle_) t->SetLocalRotation(Quaternion::FromZ(a * Mathf::Rad2Deg));
    } else {
        if (p.x != writtenX_ || p.y != writtenY_) t->SetPosition({u.x, u.y, t->Position().z});
        if (a != writtenAngle_) t->SetRotation(Quaternion::FromZ(a * Mathf::Rad2Deg));
    }
    writtenX_ = p.x;
    writtenY_ = p.y;
    writtenAngle_ = a;
    // Taken after the setters, so that the remembered version already counts this write and it
    // does not pass for a move from outside.
    seenPlacement_ = PhysicsWorld::PlacementVersion(t, nullptr);
}

// Runs before the simulation step and needs a body and a dt above zero. Frozen axes are cleared
// before a move target is applied, so the velocity saved for PostStep is already free of them.
void Rigidbody2D::PreStep(float dt) {
    if (type_ == RigidbodyType2D::Static || !simulated_) {
        // Targets are dropped rather than kept, or they would fire long after they were asked for
        // once the body can move again.
        hasMoveTarget_ = hasRotateTarget_ = false;
        return;
    }
    b2Vec2 pos = body_->GetPosition();
    const b2Transform& xf = body_->GetTransform();
    startX_ = xf.p.x;
    startY_ = xf.p.y;
    startSin_ = xf.q.s;
    startCos_ = xf.q.c;
    if ((continuousAboveSpeed_ > 0.0f || continuousNearSpeed_ > 0.0f) && type_ == RigidbodyType2D::Dynamic) {
        const float speed = world_->ToMetres(continuousAboveSpeed_);
        const bool fast =
            (continuousAboveSpeed_ > 0.0f && body_->GetLinearVelocity().LengthSquared() > speed * speed) ||
            (continuousNearSpeed_ > 0.0f && FastNear());
        // Switches only when the wanted mode differs from the current one.
        if (fast != (detection_ == CollisionDetectionMode2D::Continuous))
            SetCollisionDetection(fast ? CollisionDetectionMode2D::Continuous
                                       : CollisionDetectionMode2D::Discrete);
    }
    if (type_ == RigidbodyType2D::Dynamic && HasFlag(constraints_, RigidbodyConstraints2D::FreezePosition)) {
        // Holds metres despite its type, as savedVelocity_ does; PostStep puts both back without
        // converting.
        frozenPosition_ = {pos.x, pos.y};
        b2Vec2 v = body_->GetLinearVelocity();
        if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
        if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
        body_->SetLinearVelocity(v);
    }
    // A move over the step is a velocity for the step, so that what is in the way gets pushed.
    if (hasMoveTarget_) {
        b2Vec2 v = body_->GetLinearVelocity();
        savedVelocity_ = {v.x, v.y};
        const b2Vec2 target = world_->ToMetres(moveTarget_);
        // At a scale of 2, a target of 0.75 world units is 1.5 metres; from 1 metre with a dt of
        // 0.02 the speed is 0.5 / 0.02 = 25 metres per second.
        body_->SetLinearVelocity({(target.x - pos.x) / dt, (target.y - pos.y) / dt});
    }
    if (hasRotateTarget_) {
        savedAngular_ = body_->GetAngularVelocity();
        // The plain difference of the angles, not the shorter way round: from 350 degrees, a
        // target of 370 turns 20 forward and a target of 10 turns 340 back.
        body_->SetAngularVelocity((rotateTarget_ - body_->GetAngle()) / dt);
    }
}

// Tells whether PostStep will do more than copy the pose. Ask before PostStep, which clears the
// targets.
bool Rigidbody2D::PlacesAfterStep() const {
    if (type_ == RigidbodyType2D::Static || !simulated_) return false;
    return hasMoveTarget_ || hasRotateTarget_ ||
           (type_ == RigidbodyType2D::Dynamic &&
            HasFlag(constraints_, RigidbodyConstraints2D::FreezePosition));
}

void Rigidbody2D::PostStep() {
    if (type_ == RigidbodyType2D::Static || !simulated_) return;
    if (hasMoveTarget_ || hasRotateTarget_) {
        b2Vec2 p = hasMoveTarget_ ? world_->ToMetres(moveTarget_) : body_->GetPosition();
        float a = hasRotateTarget_ ? rotateTarget_ : body_->GetAngle();
        // A kinematic body is put exactly on its target, which removes rounding and any shortfall
        // from Box2D's limit on movement per step. A dynamic one stays where its contacts let it
        // get.
        if (type_ == RigidbodyType2D::Kinematic) body_->SetTransform(p, a);
        // The speed of the move was meant for one step; left in place, it would carry the body
        // past the target in the next.
        if (hasMoveTarget_) body_->SetLinearVelocity({savedVelocity_.x, savedVelocity_.y});
        if (hasRotateTarget_) body_->SetAngularVelocity(savedAngular_);
        hasMoveTarget_ = hasRotateTarget_ = false;
    }
    if (type_ == RigidbodyType2D::Dynamic && HasFlag(constraints_, RigidbodyConstraints2D::FreezePosition)) {
        b2Vec2 p = body_->GetPosition();
        b2Vec2 v = body_->GetLinearVelocity();
        if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) {
            // Contacts may have pushed the body along a frozen axis during the step, so clearing
            // the velocity beforehand is not enough and the position from PreStep is put back.
            p.x = frozenPosition_.x;
            v.x = 0;
        }
        if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) {
            p.y = frozenPosition_.y;
            v.y = 0;
        }
        // SetTransform also updates the shapes' places in the broad phase, so it is skipped when
        // the body held still.
        if (p.x != body_->GetPosition().x || p.y != body_->GetPosition().y)
            body_->SetTransform(p, body_->GetAngle());
        body_->SetLinearVelocity(v);
    }
    // Also when it fell asleep in this step: the last small move still belongs in the transform.
    WritePoseToTransform();
}

}  // namespace engine
