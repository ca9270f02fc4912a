/*
 * Ties a collider's settings to the Box2D fixtures made from them. Setters check and store a
 * value, then mostly just list the collider with the world for a rebuild; the material alone is
 * written straight into the fixtures. Questions about the body or the shapes first call the
 * world's BeforeQuery, since pending changes may replace both. A listIndex_ of 0 or more means the
 * world lists the collider, and calls into the world are guarded by it.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// Creation indices start at 1 and only grow, so that queries can sort by them.
uint64_t gNextSerial = 0;
}  // namespace

Collider2D::Collider2D() : serial_(++gNextSerial) {}

// A collider destroyed while still listed must leave the world, or a pointer to it would stay
// behind.
Collider2D::~Collider2D() {
    if (world_ && listIndex_ >= 0) world_->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Get();
    world_->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (world_ && listIndex_ >= 0) world_->RemoveCollider(this);
}

bool Collider2D::CheckFinite(bool finite, std::string_view what) const {
    if (finite) return true;
    std::string_view type = TypeName();
    Log::Error(std::string(type) + " on " + gameObject()->Name() + ": refused a non-finite " +
               std::string(what));
    return false;
}

// An unlisted collider just keeps the new value in its fields.
void Collider2D::MarkShapeDirty() {
    if (world_ && listIndex_ >= 0) world_->MarkPending(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!CheckFinite(std::isfinite(offset.x) && std::isfinite(offset.y), "offset")) return;
    offset_ = offset;
    MarkShapeDirty();
}

void Collider2D::SetDensity(float density) {
    if (!CheckFinite(std::isfinite(density), "density")) return;
    density_ = std::max(0.0f, density);
    MarkShapeDirty();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D material) {
    // Both values are checked before either is stored, so a bad material changes nothing.
    if (!CheckFinite(std::isfinite(material.friction) && std::isfinite(material.bounciness), "material"))
        return;
    material_ = material;
    // Friction and restitution can change in place; touching pairs mix them again on their next step.
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
    for (b2Body* b = HostBody(); b;) {
        // Each contact holds its own mixed values, so existing ones must be reset. The list is the
        // whole body's: contacts of its other colliders are mixed again too, from unchanged
        // values.
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
        break;
    }
}

b2Body* Collider2D::HostBody() const {
    if (body_) return body_->Body();
    return staticBody_;
}

// Must run while HostBody still gives the body that owns the fixtures, because Box2D destroys a
// fixture only through its own body. The circle flag goes with them so that Bounds does not use an
// old circle.
void Collider2D::DestroyFixtures() {
    b2Body* host = HostBody();
    if (host)
        for (b2Fixture* f : fixtures_)
            host->DestroyFixture(f);
    fixtures_.clear();
    oneCircle_ = false;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (world_ && listIndex_ >= 0) world_->BeforeQuery();
    return body_;
}

Rect Collider2D::Bounds() const {
    // Must come before HostBody and fixtures_ are read, as a rebuild can change both.
    if (world_ && listIndex_ >= 0) world_->BeforeQuery();
    b2Body* host = HostBody();
    if (!host || fixtures_.empty()) {
        Vector3 p = transform()->Position();
        return {p.x, p.y, 0, 0};
    }
    b2AABB box;
    if (oneCircle_ && fixtures_.size() == 1) {
        // As the circle shape works out its box, from the circle kept at the rebuild.
        const b2Transform& xf = host->GetTransform();
        // The stored centre is in the host's frame: with the host at (5, 2) turned by 90°, centre
        // (1, 0) lands at (5, 3).
        const b2Vec2 p = xf.p + b2Mul(xf.q, b2Vec2(circleX_, circleY_));
        box.lowerBound.Set(p.x - circleRadius_, p.y - circleRadius_);
        box.upperBound.Set(p.x + circleRadius_, p.y + circleRadius_);
        const Vector2 lo = world_->ToUnits(box.lowerBound), hi = world_->ToUnits(box.upperBound);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Starts inside out, so the first Combine takes over that shape's box whole.
    box.lowerBound = {b2_maxFloat, b2_maxFloat};
    box.upperBound = {-b2_maxFloat, -b2_maxFloat};
    for (b2Fixture* f : fixtures_) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, host->GetTransform(), i);
            box.Combine(a);
        }
    }
    const Vector2 lo = world_->ToUnits(box.lowerBound), hi = world_->ToUnits(box.upperBound);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (world_ && listIndex_ >= 0) world_->BeforeQuery();
    if (fixtures_.empty()) return false;
    const b2Vec2 p = world_->ToMetres(point);
    // Edge and chain shapes have no inside in Box2D and never report a hit here.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(p)) return true;
    return false;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) {
    if (!world_ || listIndex_ < 0) return 0;
    return world_->OverlapCollider(this, filter, results);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!world_ || !other || listIndex_ < 0) return false;
    int i = world_->pairs_.Find(this, other);
    // A recorded pair settles the answer, even when its touch count is 0.
    if (i >= 0) return world_->pairs_[i].touching > 0;
    // Touches nobody hears are not recorded: the simulation's contacts tell.
    return world_->Touches(this, other);
}

int Collider2D::ShapeCount() const {
    if (world_ && listIndex_ >= 0) world_->BeforeQuery();
    return static_cast<int>(fixtures_.size());
}

}  // namespace engine
