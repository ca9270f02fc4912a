#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {
// Casts longer than this are cut short: beyond it single precision loses the hit distances.
constexpr float kMaxCastDistance = 1000.0f;

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

template <class Fn>
struct BroadPhaseQuery {
    const b2BroadPhase* bp;
    b2AABB aabb;
    Fn fn;
    bool QueryCallback(int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
        // The tree holds enlarged boxes; the part's own box rules most candidates out cheaply.
        if (b2TestOverlap(proxy->aabb, aabb)) fn(proxy->fixture, proxy->childIndex);
        return true;
    }
};
// Calls fn(fixture, childIndex) for every shape part whose box overlaps aabb.
template <class Fn>
void QueryParts(const b2World& world, const b2AABB& aabb, Fn fn) {
    const b2BroadPhase& bp = world.GetContactManager().m_broadPhase;
    BroadPhaseQuery<Fn> q{&bp, aabb, fn};
    bp.Query(&q, aabb);
}

// Whether two shapes overlap; circles against circles without the general distance algorithm.
bool Overlap(const b2Shape& a, int32 ia, const b2Shape& b, int32 ib, const b2Transform& xa,
             const b2Transform& xb) {
    if (a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_circle) {
        const auto& ca = static_cast<const b2CircleShape&>(a);
        const auto& cb = static_cast<const b2CircleShape&>(b);
        b2Vec2 d = b2Mul(xb, cb.m_p) - b2Mul(xa, ca.m_p);
        float r = ca.m_radius + cb.m_radius;
        return b2Dot(d, d) < r * r;
    }
    return b2TestOverlap(&a, ia, &b, ib, xa, xb);
}
}  // namespace

// Box2D's callbacks. Inside the step they only count touches and queue pairs; game code runs later.
class PhysicsWorld::Listener : public b2ContactListener,
                               public b2ContactFilter,
                               public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}
    void BeginContact(b2Contact* contact) override { w_.BeginTouch(contact); }
    void EndContact(b2Contact* contact) override { w_.EndTouch(contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return w_.ShouldCollide(a, b); }
    void SayGoodbye(b2Joint* joint) override {
        if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
            h->joint_ = nullptr;
            w_.jointsDirty_ = true;
        }
    }
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f * kDefaultLengthScale))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
    collideMask_.fill(LayerMask::kAll);
}

PhysicsWorld::~PhysicsWorld() {
    tearingDown_ = true;
    // Components normally leave before the world; any still here lose their simulation objects quietly.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->listIndex_ = -1;
        c->fixtures_.clear();
        c->oneCircle_ = false;
        c->staticBody_ = nullptr;
        c->body_ = nullptr;
        c->attached_ = c->pending_ = false;
    }
    for (Rigidbody2D* b : bodies_) {
        b->world_ = nullptr;
        b->body_ = nullptr;
        b->listIndex_ = -1;
        b->attached_.clear();
    }
    for (HingeJoint2D* j : joints_) {
        j->world_ = nullptr;
        j->joint_ = nullptr;
        j->listIndex_ = -1;
    }
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
    world_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().System<PhysicsWorld>();
}

uint64_t PhysicsWorld::PlacementVersion(const Transform* t, const Transform* stop) {
    uint64_t sum = 0;
    for (; t && t != stop; t = t->Parent())
        sum += t->Version();
    return sum;
}

b2Vec2 PhysicsWorld::ToMetres(Vector2 units) const {
    // Every placement and speed the simulation is given passes here: what lies beyond the world's extent
    // is brought to its edge and what is not a number to 0, because the simulation asserts on a body
    // placed at an infinity (a scale or position of 1e38 makes one in metres).
    auto bound = [](float v) {
        return std::isnan(v) ? 0.0f : std::clamp(v, -ShapeBuilder::kMaxExtent, ShapeBuilder::kMaxExtent);
    };
    return {bound(units.x) * scale_, bound(units.y) * scale_};
}

Vector2 PhysicsWorld::ToUnits(b2Vec2 metres) const {
    return {metres.x * inverseScale_, metres.y * inverseScale_};
}

bool PhysicsWorld::SetLengthScale(float metresPerUnit) {
    if (!(metresPerUnit >= kMinLengthScale && metresPerUnit <= kMaxLengthScale)) {
        Log::Error("Physics2D: refused the length scale " + std::to_string(metresPerUnit) +
                   " (it must lie in [" + std::to_string(kMinLengthScale) + ", " +
                   std::to_string(kMaxLengthScale) + "])");
        return false;
    }
    if (!bodies_.empty() || !colliders_.empty() || !joints_.empty()) {
        Log::Error("Physics2D: the length scale can change only while the world is empty");
        return false;
    }
    const Vector2 gravity = Gravity();
    scale_ = metresPerUnit;
    inverseScale_ = 1.0f / metresPerUnit;
    world_->SetGravity(ToMetres(gravity));
    return true;
}

float PhysicsWorld::MaxSpeed(float dt) const {
    return dt > 0.0f ? ToUnits(b2_maxTranslation) / dt : 0.0f;
}

Vector2 PhysicsWorld::Gravity() const {
    return ToUnits(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics2D: refused a non-finite gravity");
        return;
    }
    world_->SetGravity(ToMetres(gravity));
}

void PhysicsWorld::SetContinuousPhysics(bool on) {
    continuous_ = on;
    world_->SetContinuousPhysics(on);
}

// --- layers ---

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerMask::kCount || b < 0 || b >= LayerMask::kCount) {
        Log::Error("Physics2D: no layer pair " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    uint32_t ba = LayerMask::Bit(a), bb = LayerMask::Bit(b);
    if (ignore) {
        collideMask_[a] &= ~bb;
        collideMask_[b] &= ~ba;
    } else {
        collideMask_[a] |= bb;
        collideMask_[b] |= ba;
    }
    for (Collider2D* c : colliders_)
        Refilter(c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= LayerMask::kCount || b < 0 || b >= LayerMask::kCount) return false;
    return (collideMask_[a] & LayerMask::Bit(b)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < LayerMask::kCount ? collideMask_[layer] : 0u;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) const {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return (collideMask_[ca->layer_] & LayerMask::Bit(cb->layer_)) != 0;
}

void PhysicsWorld::Refilter(Collider2D* c) {
    for (b2Fixture* f : c->fixtures_)
        f->Refilter();
}

// --- registration ---

void PhysicsWorld::AddBody(Rigidbody2D* body) {
    body->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(body);
    // Colliders at and below it may belong to it now.
    std::vector<Collider2D*> below;
    body->gameObject()->GetComponentsInChildren(below);
    for (Collider2D* c : below)
        if (c->listIndex_ >= 0) MarkPending(c);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* body) {
    auto attached = std::move(body->attached_);
    body->attached_.clear();
    for (Collider2D* c : attached) {
        WakeTouching(c);
        c->DestroyFixtures();
        c->body_ = nullptr;
        c->attached_ = false;
        MarkPending(c);
    }
    body->DestroyBody();
    if (body->listIndex_ >= 0) {
        Rigidbody2D* last = bodies_.back();
        bodies_[static_cast<size_t>(body->listIndex_)] = last;
        last->listIndex_ = body->listIndex_;
        bodies_.pop_back();
        body->listIndex_ = -1;
    }
    massQueue_.erase(std::remove(massQueue_.begin(), massQueue_.end(), body), massQueue_.end());
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    c->listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->layer_ = c->gameObject()->Layer();
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    c->removing_ = true;
    Detach(c);
    // The collider leaves without exits: its pairs go quietly, and queued ones are skipped. With its
    // shapes gone none of its pairs touches, and every pair that does not touch waits in a queue.
    auto freeIn = [&](const std::vector<QueuedPair>& queue) {
        for (const QueuedPair& q : queue) {
            const ContactPairs::Pair& p = pairs_[q.index];
            if (p.live && p.generation == q.generation && (p.a == c || p.b == c)) pairs_.Free(q.index);
        }
    };
    freeIn(changed_);
    freeIn(processing_);
    pairs_.FreeAllOf(c);  // nothing left to find unless the counts went wrong
    if (c->pending_) {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
        pendingScratch_.erase(std::remove(pendingScratch_.begin(), pendingScratch_.end(), c),
                              pendingScratch_.end());
        c->pending_ = false;
    }
    if (c->listIndex_ >= 0) {
        Collider2D* last = colliders_.back();
        colliders_[static_cast<size_t>(c->listIndex_)] = last;
        last->listIndex_ = c->listIndex_;
        colliders_.pop_back();
        c->listIndex_ = -1;
    }
    c->removing_ = false;
}

void PhysicsWorld::MarkPending(Collider2D* c) {
    if (c->pending_ || c->listIndex_ < 0) return;
    c->pending_ = true;
    pending_.push_back(c);
}

void PhysicsWorld::AddJoint(HingeJoint2D* joint) {
    joint->listIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(joint);
}

void PhysicsWorld::RemoveJoint(HingeJoint2D* joint) {
    if (joint->listIndex_ < 0) return;
    HingeJoint2D* last = joints_.back();
    joints_[static_cast<size_t>(joint->listIndex_)] = last;
    last->listIndex_ = joint->listIndex_;
    joints_.pop_back();
    joint->listIndex_ = -1;
}

// --- attachment ---

Rigidbody2D* PhysicsWorld::FindHost(const Collider2D* c) {
    for (const Transform* t = c->transform(); t; t = t->Parent())
        for (auto& comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->Body()) return rb;
    return nullptr;
}

void PhysicsWorld::WakeTouching(Collider2D* c) {
    b2Body* host = c->HostBody();
    if (!host || c->fixtures_.empty()) return;
    for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
        if (ColliderOf(e->contact->GetFixtureA()) == c || ColliderOf(e->contact->GetFixtureB()) == c)
            if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    }
}

void PhysicsWorld::WakeAround(Collider2D* c) {
    WakeAround(c, c->fixtures_);
}

void PhysicsWorld::WakeAround(Collider2D* c, const std::vector<b2Fixture*>& fixtures) {
    b2Body* host = c->HostBody();
    if (!host || fixtures.empty()) return;
    b2AABB box;
    box.lowerBound = {b2_maxFloat, b2_maxFloat};
    box.upperBound = {-b2_maxFloat, -b2_maxFloat};
    for (b2Fixture* f : fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, host->GetTransform(), i);
            box.Combine(a);
        }
    QueryParts(*world_, box, [&](b2Fixture* f, int32) {
        b2Body* b = f->GetBody();
        if (b != host && b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
    });
}

void PhysicsWorld::Detach(Collider2D* c) {
    if (!c->attached_) return;
    WakeTouching(c);
    if (c->body_) {
        c->DestroyFixtures();
        auto& list = c->body_->attached_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        if (!c->body_->massDirty_ && c->body_->Body()) {
            c->body_->massDirty_ = true;
            massQueue_.push_back(c->body_);
        }
        c->body_ = nullptr;
    } else if (c->staticBody_) {
        world_->DestroyBody(c->staticBody_);
        c->fixtures_.clear();
        c->oneCircle_ = false;
        c->staticBody_ = nullptr;
    }
    c->attached_ = false;
}

void PhysicsWorld::Attach(Collider2D* c) {
    Rigidbody2D* host = FindHost(c);
    Transform* t = c->transform();
    if (host) {
        c->body_ = host;
        host->attached_.push_back(c);
        c->seenPlacement_ = PlacementVersion(t, host->transform());
    } else {
        Vector3 p = t->Position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToMetres(Vector2{p.x, p.y});
        def.angle = t->Rotation().ZDegrees() * Mathf::Deg2Rad;
        c->staticBody_ = world_->CreateBody(&def);
        c->seenPlacement_ = PlacementVersion(t, nullptr);
    }
    c->attached_ = true;
    c->layer_ = c->gameObject()->Layer();
    Rebuild(c);
}

void PhysicsWorld::Rebuild(Collider2D* c) {
    if (!c->attached_) {
        WakeTouching(c);
        c->DestroyFixtures();
        return;
    }
    Transform* t = c->transform();
    Vector3 s = t->LossyScale();
    c->seenScale_ = {s.x, s.y};
    const Transform* hostT = c->body_ ? c->body_->transform() : t;
    if (c->staticBody_) {
        // An own static body sits where its object is now.
        Vector3 p = t->Position();
        const float angle = t->Rotation().ZDegrees() * Mathf::Deg2Rad;
        const b2Vec2 at = ToMetres(Vector2{p.x, p.y});
        // Moving the body touches every shape it keeps; most rebuilds leave it where it is.
        if (!(c->staticBody_->GetPosition() == at) || c->staticBody_->GetAngle() != angle)
            c->staticBody_->SetTransform(at, angle);
        c->seenPlacement_ = PlacementVersion(t, nullptr);
    } else {
        c->seenPlacement_ = PlacementVersion(t, hostT);
    }
    ShapeBuilder builder(*c, c->HostBody(), hostT);
    // Shapes made again exactly as they were keep their simulation shapes and touches, so that a large
    // collider changed in one place costs only the shapes that changed.
    builder.ReuseCurrentShapes();
    c->BuildShapes(builder);
    builder.DropUnusedShapes();
    c->oneCircle_ = c->fixtures_.size() == 1 && c->fixtures_[0]->GetShape()->GetType() == b2Shape::e_circle;
    if (c->oneCircle_) {
        const auto* circle = static_cast<const b2CircleShape*>(c->fixtures_[0]->GetShape());
        c->circleX_ = circle->m_p.x;
        c->circleY_ = circle->m_p.y;
        c->circleRadius_ = circle->m_radius;
    }
    if (c->body_ && !c->body_->massDirty_) {
        c->body_->massDirty_ = true;
        massQueue_.push_back(c->body_);
    }
    WakeAround(c, builder.Made());
}

void PhysicsWorld::SyncStructure() {
    while (!pending_.empty()) {
        std::swap(pending_, pendingScratch_);
        pending_.clear();
        for (size_t i = 0; i < pendingScratch_.size(); ++i) {
            Collider2D* c = pendingScratch_[i];
            if (!c->pending_ || c->listIndex_ < 0) continue;
            c->pending_ = false;
            if (c->attached_ && FindHost(c) != c->body_) Detach(c);
            if (!c->attached_)
                Attach(c);
            else
                Rebuild(c);
        }
        pendingScratch_.clear();
    }
    // Every change of a body's shapes passes through here.
    for (Rigidbody2D* b : massQueue_) {
        b->keepOutLeast_ = -1.0f;
        if (b->massDirty_) b->ApplyMass();
    }
    massQueue_.clear();
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (HingeJoint2D* j : joints_)
            if (!j->joint_ && !j->TryBuild() && !j->broken_) jointsDirty_ = true;
    }
}

void PhysicsWorld::SyncColliders() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        if (!c->attached_ || c->pending_) continue;
        GameObject* go = c->gameObject();
        if (go->Layer() != c->layer_) {
            c->layer_ = go->Layer();
            Refilter(c);
        }
        const Transform* t = go->transform();
        if (c->body_) {
            const Transform* hostT = c->body_->transform();
            if (hostT == t) continue;
            uint64_t sum = 0;
            const Transform* a = t;
            for (; a && a != hostT; a = a->Parent())
                sum += a->Version();
            // Moved out from under its body, or moved below it: attach or rebuild again.
            if (!a || sum != c->seenPlacement_) MarkPending(c);
            continue;
        }
        uint64_t v = PlacementVersion(t, nullptr);
        if (v == c->seenPlacement_) continue;
        c->seenPlacement_ = v;
        Vector3 s = t->LossyScale();
        if (s.x != c->seenScale_.x || s.y != c->seenScale_.y || FindHost(c)) {
            MarkPending(c);
            continue;
        }
        Vector3 p = t->Position();
        c->staticBody_->SetTransform(ToMetres(Vector2{p.x, p.y}), t->Rotation().ZDegrees() * Mathf::Deg2Rad);
        WakeAround(c);
    }
}

void PhysicsWorld::PrefetchBodies(size_t i, uint8_t parts) const {
    constexpr size_t kAhead = 32, kBodyAhead = 16;
    // Every line of the component (its fields for the passes lie apart), then what the pass reads through
    // it: lines asked for and not read would only push the simulation's own out of the caches.
    if (i + kAhead < bodies_.size()) PrefetchBytes(bodies_[i + kAhead], sizeof(Rigidbody2D));
    if (i + kBodyAhead < bodies_.size()) {
        const Rigidbody2D* b = bodies_[i + kBodyAhead];
        if (parts & kPrefetchSimulation) b->Prefetch();
        if (parts & kPrefetchTransform) PrefetchBytes(b->transform(), sizeof(Transform));
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchBodies(i, kPrefetchTransform);
        Rigidbody2D* b = bodies_[i];
        if (PlacementVersion(b->transform(), nullptr) == b->seenPlacement_) continue;
        b->ReadTransform();
        for (Collider2D* c : b->attached_) {
            Vector3 s = c->transform()->LossyScale();
            if (s.x != c->seenScale_.x || s.y != c->seenScale_.y) MarkPending(c);
            // A static body does not wake what it lands on, and sleeping bodies are not tested again.
            if (b->BodyType() == RigidbodyType2D::Static) WakeAround(c);
        }
    }
    SyncColliders();
    SyncStructure();
}

// --- the step ---

void PhysicsWorld::FixedStep(float dt) {
    Step(dt);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    const float sweepSpeed = ToMetres(kSweepSpeed), sweepTurn = kSweepTurn * Mathf::Deg2Rad;
    bool sweep = false, placedAfter = false;
    keptOutBodies_.Reset(bodies_.size());
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchBodies(i, kPrefetchSimulation);
        Rigidbody2D* b = bodies_[i];
        if (b->keptOut_ && b->body_) keptOutBodies_.Add(b->body_, static_cast<int>(i));
        b->PreStep(dt);
        if (b->PlacesAfterStep()) placedAfter = true;
        const b2Body* body = b->body_;
        if (sweep || !continuous_ || b->keptOut_ || !body || body->GetType() == b2_staticBody ||
            !body->IsAwake() || !body->IsEnabled())
            continue;
        sweep = body->GetLinearVelocity().LengthSquared() > sweepSpeed * sweepSpeed ||
                std::fabs(body->GetAngularVelocity()) > sweepTurn;
    }
    world_->SetContinuousPhysics(sweep);
    world_->Step(dt, velocityIterations, positionIterations);
    // One pass over the bodies for both: the averages read only each body's own speed, which its own
    // keeping out has set by then.
    const SettleLimits limits = SettleLimitsFor(dt);
    bool rested = false;
    // When no group is looked over in this step and no body is placed after it (a move target, a frozen
    // position), the poses go to the transforms in that same pass: what a body's keeping out reads of
    // the others is then the same before and after their poses are written.
    const bool settles = limits.on && settleWait_ - dt <= 0.0f;
    const bool together = !settles && !placedAfter;
    const uint8_t parts = together ? kPrefetchSimulation | kPrefetchTransform : kPrefetchSimulation;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchBodies(i, parts);
        Rigidbody2D* b = bodies_[i];
        KeepOut(b);
        if (limits.on && AverageRest(b, limits, dt)) rested = true;
        if (together) b->PostStep();
    }
    if (limits.on) SettleGroups(dt, limits, rested);
    if (!together) {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            PrefetchBodies(i, kPrefetchSimulation | kPrefetchTransform);
            bodies_[i]->PostStep();
        }
    }
    Deliver();
}

void PhysicsWorld::KeepOut(Rigidbody2D* rb) {
    if (!rb->keptOut_) return;
    rb->keptOutOf_ = nullptr;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody || !b->IsEnabled() || !b->IsAwake()) return;
    const b2Transform start(b2Vec2(rb->startX_, rb->startY_), b2Rot());
    b2Transform from = start;
    from.q.s = rb->startSin_;
    from.q.c = rb->startCos_;
    const b2Vec2 begin = b2Mul(from, b->GetLocalCenter());
    const b2Vec2 end = b->GetWorldCenter();
    // A centre cannot reach a surface it starts a radius away from in a move of half the radius,
    // even pressed a little into it: a body of circles needs looking at only when it moved further
    // (others whenever they moved more than the contact slop).
    if (rb->keepOutLeast_ < 0.0f) {
        // Worked out again whenever the body's shapes change (SyncStructure).
        float least = b2_maxFloat;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            least =
                std::min(least, f->GetShape()->GetType() == b2Shape::e_circle ? 0.5f * f->GetShape()->m_radius
                                                                              : b2_linearSlop);
        rb->keepOutLeast_ = least;
    }
    const float least = rb->keepOutLeast_;
    if (b2DistanceSquared(begin, end) < least * least) return;
    // The contacts after a step hold every shape whose box meets the box swept by the body's shapes.
    float best = 1.0f;
    b2Vec2 hitPoint{0, 0}, hitNormal{0, 0}, hitVelocity{0, 0};
    b2Body* hitBody = nullptr;
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        b2Body* o = e->other;
        // Asked of the table: reading the other body to know would wait on memory for each contact.
        if (keptOutBodies_.Contains(o)) continue;
        const auto* orb = reinterpret_cast<const Rigidbody2D*>(o->GetUserData().pointer);
        b2Contact* c = e->contact;
        const bool ownA = c->GetFixtureA()->GetBody() == b;
        b2Fixture* own = ownA ? c->GetFixtureA() : c->GetFixtureB();
        b2Fixture* f = ownA ? c->GetFixtureB() : c->GetFixtureA();
        if (own->IsSensor() || f->IsSensor()) continue;
        const int32 child = ownA ? c->GetChildIndexB() : c->GetChildIndexA();
        // Relative to the other body: the starting point where it would be had it moved along.
        b2Vec2 relBegin = begin;
        if (orb && orb->body_ == o && o->GetType() != b2_staticBody) {
            b2Transform ostart(b2Vec2(orb->startX_, orb->startY_), b2Rot());
            ostart.q.s = orb->startSin_;
            ostart.q.c = orb->startCos_;
            relBegin = b2Mul(o->GetTransform(), b2MulT(ostart, begin));
        }
        b2RayCastInput in;
        in.p1 = relBegin;
        in.p2 = end;
        in.maxFraction = best;
        b2RayCastOutput out;
        // A ray from inside a shape reports nothing: a centre already inside is left to the solver.
        if (!f->RayCast(&out, in, child) || out.fraction >= best) continue;
        best = out.fraction;
        hitPoint = relBegin + out.fraction * (end - relBegin);
        hitNormal = out.normal;
        hitVelocity = o->GetLinearVelocityFromWorldPoint(hitPoint);
        hitBody = o;
    }
    if (best >= 1.0f) return;
    // Back out along the normal by the body's own reach there, so that it just touches the surface.
    float reach = b2_maxFloat;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b->GetTransform(), i);
            const b2Vec2 size = box.upperBound - box.lowerBound;
            reach = std::min(reach, 0.5f * std::min(size.x, size.y));
        }
    }
    if (reach == b2_maxFloat) reach = 0.0f;
    const b2Vec2 centre = hitPoint + reach * hitNormal;
    b->SetTransform(b->GetPosition() + (centre - end), b->GetAngle());
    // Its speed into the surface goes: left to the next step, it would drive what it lands on
    // and what lands on it through the surface. The touch that the next step begins still reports
    // the speed it came with (what a bouncing surface or a splash reads).
    const b2Vec2 v = b->GetLinearVelocity();
    const float into = b2Dot(v - hitVelocity, hitNormal);
    if (into < 0.0f) {
        b->SetLinearVelocity(v - into * hitNormal);
        rb->keptOutOf_ = hitBody;
        rb->keptOutVX_ = into * hitNormal.x;
        rb->keptOutVY_ = into * hitNormal.y;
    }
}

PhysicsWorld::SettleLimits PhysicsWorld::SettleLimitsFor(float dt) const {
    SettleLimits l;
    l.on = sleepLinearSpeed > 0.0f && world_->GetAllowSleeping();
    const float linear = ToMetres(sleepLinearSpeed);
    l.linear2 = linear * linear;
    l.angular = std::max(0.0f, sleepAngularSpeed) * Mathf::Deg2Rad;
    l.rested = std::max(sleepTime, dt);
    // Weight of this step in the running averages of the velocities.
    l.blend = std::min(1.0f, 2.0f * dt / l.rested);
    return l;
}

bool PhysicsWorld::AverageRest(Rigidbody2D* rb, const SettleLimits& l, float dt) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake() || !b->IsSleepingAllowed()) {
        rb->restTime_ = -1.0f;
        return false;
    }
    const b2Vec2 v = b->GetLinearVelocity();
    const float w = b->GetAngularVelocity();
    if (rb->restTime_ < 0.0f) {
        // Just woke (or came): the average starts from now.
        rb->restVX_ = v.x;
        rb->restVY_ = v.y;
        rb->restW_ = w;
        rb->restTime_ = 0.0f;
    } else {
        rb->restVX_ += (v.x - rb->restVX_) * l.blend;
        rb->restVY_ += (v.y - rb->restVY_) * l.blend;
        rb->restW_ += (w - rb->restW_) * l.blend;
    }
    if (rb->restVX_ * rb->restVX_ + rb->restVY_ * rb->restVY_ > l.linear2 ||
        std::fabs(rb->restW_) > l.angular) {
        rb->restTime_ = 0.0f;
        return false;
    }
    return (rb->restTime_ += dt) >= l.rested;
}

void PhysicsWorld::SettleGroups(float dt, const SettleLimits& l, bool any) {
    const float rested = l.rested;
    // Grouping walks every contact of the world, which in a deep pile of small bodies costs about as
    // much as a tenth of the simulation's step; looked over ten times a sleep time, a settled group falls
    // asleep at most a tenth of it late, and keeps counting its rest meanwhile.
    settleWait_ -= dt;
    if (!any || settleWait_ > 0.0f) return;
    settleWait_ = rested / kSettleLooks;
    // Bodies joined by touching contacts or joints form groups, as the simulation's islands do; a group
    // sleeps only as a whole, or the awake part would wake the rest again at once.
    const size_t n = bodies_.size();
    settleParent_.resize(n);
    settleRest_.resize(n);
    settleSensor_.assign(n, 0);
    settleCalm_.assign(n, 0);
    settlePlaces_.Reset(n);
    for (size_t i = 0; i < n; ++i) {
        PrefetchBodies(i, kPrefetchSimulation);
        settleParent_[i] = static_cast<int>(i);
        const b2Body* b = bodies_[i]->body_;
        const bool asleep = b && b->GetType() != b2_staticBody && b->IsEnabled() && !b->IsAwake();
        settleRest_[i] = asleep ? rested : bodies_[i]->restTime_;
        settleCalm_[i] = settleRest_[i] >= rested;
        if (!b || b->GetType() == b2_staticBody) continue;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor()) settleSensor_[i] = 1;
        settlePlaces_.Add(b, static_cast<int>(i));
    }
    auto find = [&](int i) {
        while (settleParent_[static_cast<size_t>(i)] != i) {
            int& p = settleParent_[static_cast<size_t>(i)];
            p = settleParent_[static_cast<size_t>(p)];
            i = p;
        }
        return i;
    };
    auto join = [&](int ia, int ib) {
        if (ia < 0 || ib < 0) return;
        const int ra = find(ia), rb = find(ib);
        if (ra == rb) return;
        // The root keeps the shortest rest of its group.
        settleParent_[static_cast<size_t>(ra)] = rb;
        settleRest_[static_cast<size_t>(rb)] =
            std::min(settleRest_[static_cast<size_t>(rb)], settleRest_[static_cast<size_t>(ra)]);
    };
    // Each body's own contacts rather than the world's list: the other body of a contact is named by
    // the contact itself, so no part of it is read; its place comes from the table. Each contact is
    // joined from the body that comes first. A body's contacts are a chain in which each is found only
    // once the one before it has arrived from memory, so several bodies' chains are walked side by
    // side, each step taking one contact of each: their waits overlap.
    // Only the contacts of bodies that have rested long enough are walked, each joined from such a body
    // that comes first or from the one such body it has. A group of such bodies alone then comes out
    // whole, and any group that holds another body holds one that has not rested (the first such body
    // on a path from a rested one is joined to it), so it does not sleep, as it would not have with
    // every contact walked. While water settles few of its drops have rested, and the walk is short.
    constexpr int kChains = 12;
    const b2ContactEdge* edge[kChains] = {};
    int owner[kChains] = {};
    size_t nextBody = 0;
    auto refill = [&](int k) {
        edge[k] = nullptr;
        while (nextBody < n) {
            PrefetchBodies(nextBody, kPrefetchSimulation);
            const size_t i = nextBody++;
            const b2Body* b = bodies_[i]->body_;
            if (!b || b->GetType() == b2_staticBody || !settleCalm_[i] || !b->GetContactList()) continue;
            edge[k] = b->GetContactList();
            owner[k] = static_cast<int>(i);
            __builtin_prefetch(edge[k]);
            return;
        }
    };
    for (int k = 0; k < kChains; ++k)
        refill(k);
    for (bool more = true; more;) {
        more = false;
        for (int k = 0; k < kChains; ++k) {
            const b2ContactEdge* e = edge[k];
            if (!e) continue;
            more = true;
            edge[k] = e->next;
            // Only the edge's own line: reading anything through it would wait for it here.
            if (edge[k]) __builtin_prefetch(edge[k]);
            const int i = owner[k];
            const b2Contact* c = e->contact;
            if (c->IsTouching() && c->IsEnabled()) {
                const int j = settlePlaces_.Find(e->other);
                if (j >= 0 && (j > i || !settleCalm_[static_cast<size_t>(j)]) &&
                    !((settleSensor_[static_cast<size_t>(i)] || settleSensor_[static_cast<size_t>(j)]) &&
                      (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())))
                    join(i, j);
            }
            if (!edge[k]) refill(k);
        }
    }
    for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext())
        join(settlePlaces_.Find(j->GetBodyA()), settlePlaces_.Find(j->GetBodyB()));
    for (size_t i = 0; i < n; ++i) {
        Rigidbody2D* rb = bodies_[i];
        b2Body* b = rb->body_;
        if (!b || !b->IsAwake() || b->GetType() == b2_staticBody) continue;
        if (settleRest_[static_cast<size_t>(find(static_cast<int>(i)))] >= rested) {
            b->SetAwake(false);
            rb->restTime_ = -1.0f;
        }
    }
}

void PhysicsWorld::Queue(int index) {
    ContactPairs::Pair& p = pairs_[index];
    if (p.mark == round_) return;
    p.mark = round_;
    changed_.push_back({index, p.generation});
}

void PhysicsWorld::BeginTouch(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    // A touch nobody would hear is not recorded (most of a crowd's touches are among its own members);
    // IsTouching asks the simulation for such pairs. A pair is counted from its first heard touch on.
    if (!Heard(ca) && !Heard(cb)) return;
    int index = pairs_.FindOrAdd(ca, cb);
    ContactPairs::Pair& p = pairs_[index];
    bool first = p.touching++ == 0;
    if (first) Queue(index);
    if (p.reported || (!first && p.pointCount >= ContactPairs::Pair::kMaxPoints)) return;
    // Taken before the solver acts on the new touch: how the two came together.
    bool flip = p.a != ca;  // the contact's A is the pair's b
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    if (first) {
        b2Vec2 at = n > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        // A body put back out of the other one by the last step meets it at the speed it came with.
        auto taken = [](b2Body* body, const b2Body* other) {
            const auto* rb = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
            return rb && rb->keptOutOf_ == other ? b2Vec2(rb->keptOutVX_, rb->keptOutVY_) : b2Vec2(0, 0);
        };
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at) + taken(fa->GetBody(), fb->GetBody());
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at) + taken(fb->GetBody(), fa->GetBody());
        b2Vec2 rel = flip ? va - vb : vb - va;
        p.relativeVelocity = ToUnits(rel);
        p.pointCount = 0;
    }
    for (int i = 0; i < n && p.pointCount < ContactPairs::Pair::kMaxPoints; ++i) {
        auto& out = p.points[static_cast<size_t>(p.pointCount++)];
        out.point = ToUnits(wm.points[i]);
        const Vector2 normal{wm.normal.x, wm.normal.y};
        out.normal = flip ? -normal : normal;
        out.separation = ToUnits(wm.separations[i]);
    }
}

bool PhysicsWorld::Heard(const Collider2D* c) {
    const GameObject* own = c->gameObject();
    if (own->HearsContacts()) return true;
    return c->body_ && c->body_->gameObject() != own && c->body_->gameObject()->HearsContacts();
}

bool PhysicsWorld::Touches(const Collider2D* a, const Collider2D* b) const {
    for (b2Fixture* f : a->fixtures_)
        for (const b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            const b2Contact* c = e->contact;
            if (!c->IsTouching()) continue;
            if ((c->GetFixtureA() == f && ColliderOf(c->GetFixtureB()) == b) ||
                (c->GetFixtureB() == f && ColliderOf(c->GetFixtureA()) == b))
                return true;
        }
    return false;
}

void PhysicsWorld::EndTouch(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb || ca->pairCount_ == 0 || cb->pairCount_ == 0) return;
    int index = pairs_.Find(ca, cb);
    if (index < 0) return;
    ContactPairs::Pair& p = pairs_[index];
    if (p.touching > 0 && --p.touching == 0) Queue(index);
}

void PhysicsWorld::FillCollision(const ContactPairs::Pair& pair, bool forA, bool enter,
                                 Collision2D& out) const {
    Collider2D* self = forA ? pair.a : pair.b;
    Collider2D* other = forA ? pair.b : pair.a;
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = other->body_;
    out.otherRigidbody = self->body_;
    out.gameObject = other->body_ ? other->body_->gameObject() : other->gameObject();
    out.contactCount = 0;
    if (enter) {
        out.relativeVelocity = forA ? pair.relativeVelocity : -pair.relativeVelocity;
        for (int i = 0; i < pair.pointCount && i < Collision2D::kMaxContacts; ++i) {
            const auto& p = pair.points[static_cast<size_t>(i)];
            ContactPoint2D& cp = out.contactBuffer[static_cast<size_t>(out.contactCount++)];
            cp.point = p.point;
            // Stored from a towards b; the receiver sees it pointing at itself.
            cp.normal = forA ? -p.normal : p.normal;
            cp.separation = p.separation;
            cp.collider = other;
            cp.otherCollider = self;
        }
    } else {
        Vector2 vs = self->body_ ? self->body_->Velocity() : Vector2{};
        Vector2 vo = other->body_ ? other->body_->Velocity() : Vector2{};
        out.relativeVelocity = vo - vs;
    }
}

void PhysicsWorld::SendTo(Collider2D* self, Collider2D* other, bool enter, bool trigger,
                          const Collision2D* collision) {
    size_t start = receivers_.size();
    GameObject* own = self->gameObject();
    for (auto& comp : own->Components())
        receivers_.emplace_back(comp.get());
    // The body's object hears about its colliders' touches too.
    if (self->body_ && self->body_->gameObject() != own)
        for (auto& comp : self->body_->gameObject()->Components())
            receivers_.emplace_back(comp.get());
    Handle<Collider2D> otherAlive(other);
    for (size_t i = start; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!otherAlive) break;
        if (trigger) {
            if (enter)
                c->OnTriggerEnter2D(other);
            else
                c->OnTriggerExit2D(other);
        } else {
            if (enter)
                c->OnCollisionEnter2D(*collision);
            else
                c->OnCollisionExit2D(*collision);
        }
    }
    receivers_.resize(start);
}

void PhysicsWorld::Deliver() {
    if (delivering_ || changed_.empty()) return;
    delivering_ = true;
    processing_.clear();
    std::swap(processing_, changed_);
    ++round_;
    auto valid = [&](const QueuedPair& q) {
        const ContactPairs::Pair& p = pairs_[q.index];
        return p.live && p.generation == q.generation;
    };
    for (size_t i = 0; i < processing_.size(); ++i) {
        QueuedPair q = processing_[i];
        if (!valid(q)) continue;
        ContactPairs::Pair& p = pairs_[q.index];
        bool touching = p.touching > 0;
        bool enter;
        if (touching && !p.reported) {
            enter = true;
            p.reported = true;
            p.trigger = p.a->isTrigger_ || p.b->isTrigger_;
        } else if (!touching && p.reported) {
            enter = false;
            p.reported = false;
        } else {
            if (!touching && p.mark != round_) pairs_.Free(q.index);
            continue;
        }
        bool trigger = p.trigger;
        // Each side in turn; a callback may remove either collider, which frees the pair.
        for (int side = 0; side < 2; ++side) {
            if (!valid(q)) break;
            const ContactPairs::Pair& cur = pairs_[q.index];
            bool forA = side == 0;
            Collider2D* self = forA ? cur.a : cur.b;
            Collider2D* other = forA ? cur.b : cur.a;
            if (trigger) {
                SendTo(self, other, enter, true, nullptr);
            } else {
                Collision2D collision;
                FillCollision(cur, forA, enter, collision);
                SendTo(self, other, enter, false, &collision);
            }
        }
        if (valid(q)) {
            ContactPairs::Pair& after = pairs_[q.index];
            if (after.touching == 0 && !after.reported && after.mark != round_) pairs_.Free(q.index);
        }
    }
    processing_.clear();
    delivering_ = false;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(bodies_.size());
}

int PhysicsWorld::TouchingPairCount() const {
    return pairs_.TouchingCount();
}

// --- queries ---

void PhysicsWorld::BeforeQuery() {
    if (!pending_.empty() || jointsDirty_) SyncStructure();
}

bool PhysicsWorld::Accept(const Collider2D* c, const ContactFilter2D& filter) const {
    return filter.Accepts(c->gameObject()->Layer(), c->isTrigger_);
}

void PhysicsWorld::BeginCollect() {
    found_.clear();
    hits_.clear();
    if (++queryMark_ == 0) {
        for (Collider2D* c : colliders_)
            c->queryMark_ = 0;
        queryMark_ = 1;
    }
}

void PhysicsWorld::CollectShape(const b2Shape& shape, int child, const b2Transform& xf,
                                const ContactFilter2D& filter, const Collider2D* exclude) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, child);
    b2Body* excludeBody = exclude && exclude->body_ ? exclude->body_->Body() : nullptr;
    QueryParts(*world_, box, [&](b2Fixture* f, int32 part) {
        Collider2D* c = ColliderOf(f);
        if (!c || c == exclude || c->queryMark_ == queryMark_) return;
        if (excludeBody && f->GetBody() == excludeBody) return;
        if (!Accept(c, filter)) return;
        if (!Overlap(shape, child, *f->GetShape(), part, xf, f->GetBody()->GetTransform())) return;
        c->queryMark_ = queryMark_;
        found_.push_back(c);
    });
}

int PhysicsWorld::WriteSorted(std::span<Collider2D*> results) {
    size_t n = std::min(results.size(), found_.size());
    auto bySerial = [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; };
    std::partial_sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(n), found_.end(),
                      bySerial);
    std::copy_n(found_.begin(), n, results.begin());
    return static_cast<int>(n);
}

int PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    if (!Finite(point)) {
        Log::Error("Physics2D.OverlapPoint: refused a non-finite point");
        return 0;
    }
    BeforeQuery();
    BeginCollect();
    b2Vec2 p = ToMetres(point);
    b2AABB box{p, p};
    QueryParts(*world_, box, [&](b2Fixture* f, int32) {
        Collider2D* c = ColliderOf(f);
        if (!c || c->queryMark_ == queryMark_ || !Accept(c, filter) || !f->TestPoint(p)) return;
        c->queryMark_ = queryMark_;
        found_.push_back(c);
    });
    return WriteSorted(results);
}

int PhysicsWorld::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                                std::span<Collider2D*> results) {
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Error("Physics2D.OverlapCircle: refused a non-finite circle");
        return 0;
    }
    if (radius <= 0.0f) return OverlapPoint(center, filter, results);
    BeforeQuery();
    BeginCollect();
    b2CircleShape circle;
    circle.m_radius = ToMetres(radius);
    b2Transform xf(ToMetres(center), b2Rot(0.0f));
    CollectShape(circle, 0, xf, filter, nullptr);
    return WriteSorted(results);
}

int PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, const ContactFilter2D& filter,
                             std::span<Collider2D*> results) {
    if (!Finite(center) || !Finite(size) || !std::isfinite(angleDegrees)) {
        Log::Error("Physics2D.OverlapBox: refused a non-finite box");
        return 0;
    }
    float hx = ToMetres(std::fabs(size.x) * 0.5f), hy = ToMetres(std::fabs(size.y) * 0.5f);
    if (hx < b2_linearSlop || hy < b2_linearSlop) return OverlapPoint(center, filter, results);
    BeforeQuery();
    BeginCollect();
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2Transform xf(ToMetres(center), b2Rot(angleDegrees * Mathf::Deg2Rad));
    CollectShape(box, 0, xf, filter, nullptr);
    return WriteSorted(results);
}

int PhysicsWorld::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                                  std::span<Collider2D*> results) {
    if (!collider || collider->listIndex_ < 0) return 0;
    BeforeQuery();
    BeginCollect();
    b2Body* host = collider->HostBody();
    if (!host) return 0;
    for (b2Fixture* f : collider->fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            CollectShape(*f->GetShape(), i, host->GetTransform(), filter, collider);
    return WriteSorted(results);
}

void PhysicsWorld::AddHit(Collider2D* c, float fraction, Vector2 point, Vector2 normal, Vector2 centroid) {
    if (c->queryMark_ == queryMark_) {
        for (Candidate& h : hits_)
            if (h.collider == c) {
                if (fraction < h.fraction) h = {c, fraction, point, normal, centroid};
                return;
            }
    }
    c->queryMark_ = queryMark_;
    hits_.push_back({c, fraction, point, normal, centroid});
}

int PhysicsWorld::WriteHits(std::span<RaycastHit2D> results, float length) {
    size_t n = std::min(results.size(), hits_.size());
    auto order = [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->serial_ < b.collider->serial_;
    };
    std::partial_sort(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(n), hits_.end(), order);
    for (size_t i = 0; i < n; ++i) {
        const Candidate& h = hits_[i];
        RaycastHit2D& r = results[i];
        r.collider = h.collider;
        r.rigidbody = h.collider->body_;
        r.point = h.point;
        r.normal = h.normal;
        r.centroid = h.centroid;
        r.fraction = h.fraction;
        r.distance = h.fraction * length;
    }
    return static_cast<int>(n);
}

int PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                          std::span<RaycastHit2D> results) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Error("Physics2D.Raycast: refused a non-finite ray");
        return 0;
    }
    BeforeQuery();
    BeginCollect();
    Vector2 dir = direction.Normalized();
    float length = std::clamp(distance, 0.0f, kMaxCastDistance);
    b2Vec2 p1 = ToMetres(origin);
    if (queriesStartInColliders) {
        b2AABB box{p1, p1};
        QueryParts(*world_, box, [&](b2Fixture* f, int32) {
            Collider2D* c = ColliderOf(f);
            if (!c || c->queryMark_ == queryMark_ || !Accept(c, filter) || !f->TestPoint(p1)) return;
            AddHit(c, 0.0f, origin, -dir, origin);
        });
    }
    // Box2D asserts on a ray without length.
    if (dir != Vector2{} && length > 1e-5f) {
        struct Callback : b2RayCastCallback {
            PhysicsWorld* w;
            const ContactFilter2D* filter;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = ColliderOf(f);
                if (!c || !w->Accept(c, *filter)) return -1.0f;
                w->AddHit(c, fraction, w->ToUnits(point), {normal.x, normal.y}, w->ToUnits(point));
                return 1.0f;  // keep going: every hit is wanted
            }
        } cb;
        cb.w = this;
        cb.filter = &filter;
        Vector2 end = origin + dir * length;
        world_->RayCast(&cb, p1, ToMetres(end));
    }
    return WriteHits(results, length);
}

int PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                             const ContactFilter2D& filter, std::span<RaycastHit2D> results) {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(radius) || std::isnan(distance)) {
        Log::Error("Physics2D.CircleCast: refused a non-finite cast");
        return 0;
    }
    BeforeQuery();
    BeginCollect();
    Vector2 dir = direction.Normalized();
    float length = std::clamp(distance, 0.0f, kMaxCastDistance);
    if (dir == Vector2{}) length = 0.0f;
    float r = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_radius = std::max(ToMetres(r), b2_linearSlop * 0.1f);
    b2Transform start(ToMetres(origin), b2Rot(0.0f));
    if (queriesStartInColliders) {
        b2AABB box;
        circle.ComputeAABB(&box, start, 0);
        QueryParts(*world_, box, [&](b2Fixture* f, int32 part) {
            Collider2D* c = ColliderOf(f);
            if (!c || c->queryMark_ == queryMark_ || !Accept(c, filter)) return;
            if (!Overlap(circle, 0, *f->GetShape(), part, start, f->GetBody()->GetTransform())) return;
            AddHit(c, 0.0f, origin, -dir, origin);
        });
    }
    if (length > 1e-5f) {
        Vector2 end = origin + dir * length;
        b2AABB box;
        box.lowerBound = ToMetres(Vector2{std::min(origin.x, end.x) - r, std::min(origin.y, end.y) - r});
        box.upperBound = ToMetres(Vector2{std::max(origin.x, end.x) + r, std::max(origin.y, end.y) + r});
        uint32_t startMark = queryMark_;
        (void)startMark;
        QueryParts(*world_, box, [&](b2Fixture* f, int32 part) {
            Collider2D* c = ColliderOf(f);
            if (!c || !Accept(c, filter)) return;
            b2ShapeCastInput in;
            in.proxyA.Set(f->GetShape(), part);
            in.proxyB.Set(&circle, 0);
            in.transformA = f->GetBody()->GetTransform();
            in.transformB = start;
            in.translationB = ToMetres(end - origin);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in)) return;
            Vector2 centroid = origin + dir * (length * out.lambda);
            AddHit(c, out.lambda, ToUnits(out.point), {out.normal.x, out.normal.y}, centroid);
        });
    }
    return WriteHits(results, length);
}

}  // namespace engine
