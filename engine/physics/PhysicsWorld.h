#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BodyTable.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
struct b2Transform;
struct b2Vec2;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class HingeJoint2D;
class Transform;
struct Collision2D;

// The 2D simulation of the current engine, made on first use (Engine::Current().System<PhysicsWorld>()).
// Everything it takes and gives is in world units; inside, the simulation runs in its own metres, a fixed
// number of them per world unit (LengthScale). The simulation's tolerances (contact slop, the margin
// that lets boxes move before the broad phase looks again, the sleep speeds) are fixed in metres and
// suit bodies of about 0.1 to 10 of them, so the scale puts the game's small bodies into that range.
// Each fixed step it carries moved transforms into the bodies, steps the simulation (gravity (0, −9.81),
// 8 velocity and 3 position iterations), writes the poses back to the transforms and then delivers the
// collision and trigger enters and exits of the step to the enabled components of both objects (and of
// the body's object, when a collider sits below its body). A pair is reported once however many of the
// colliders' pieces touch; a touch that ends and begins again before the delivery (a collider rebuilt,
// say) reports nothing. A collider that is disabled or destroyed leaves without exits. Physics2D is the
// static face of it that game code uses.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine.
    static PhysicsWorld& Get();

    void FixedStep(float dt) override;
    int Order() const override { return -100; }
    // One simulation step of dt seconds with everything around it (what FixedStep runs).
    void Step(float dt);

    // Simulation metres per world unit, 2 by default. A power of two keeps every conversion exact. It
    // can be set only while the world holds no body, collider or joint (and refuses otherwise, with an
    // error line, as it does values outside [kMinLengthScale, kMaxLengthScale]). The largest move of a
    // body in one step is 2 metres, so a step allows speeds up to 2 / (scale × step) world units per
    // second (50 at the default scale and 0.02 s steps).
    static constexpr float kDefaultLengthScale = 2.0f;
    static constexpr float kMinLengthScale = 1.0f;
    static constexpr float kMaxLengthScale = 64.0f;
    float LengthScale() const { return scale_; }
    bool SetLengthScale(float metresPerUnit);
    // The fastest a body can move in a step of dt seconds (world units per second).
    float MaxSpeed(float dt) const;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);
    // Whether moving bodies are swept against fixed ones so that small fast ones cannot pass through
    // thin walls (on by default). The sweeps cost much in deep piles of touching bodies, so a step in
    // which no body but kept-out ones (Rigidbody2D::SetKeptOut, which look after themselves) moves
    // faster than kSweepSpeed or turns faster than kSweepTurn is not swept at all.
    static constexpr float kSweepSpeed = 0.5f;  // world units per second
    static constexpr float kSweepTurn = 30.0f;  // degrees per second
    bool ContinuousPhysics() const { return continuous_; }
    void SetContinuousPhysics(bool on);
    int velocityIterations = 8;
    int positionIterations = 3;
    // Settled bodies sleep: bodies that touch one another (fixed bodies and triggers aside) fall asleep
    // together once every one of them has moved slower than sleepLinearSpeed (world units per second)
    // and turned slower than sleepAngularSpeed (degrees per second) for sleepTime seconds, both taken as
    // averages over about half of sleepTime. A deep pile of small bodies is never still as a whole (now
    // one body, now another slips a hair and back, and the pile settles by a hair a second), so what
    // counts is where the bodies go, not how fast they are at one moment; at these speeds the pile
    // rests to the eye. The groups are looked over ten times per sleepTime, so a group that has rested
    // long enough falls asleep within a tenth of it. The simulation's own test (0.01 m/s and 2 degrees per
    // second at every moment, for half a second) still applies too; a sleepLinearSpeed of 0 leaves sleeping
    // to it alone.
    float sleepLinearSpeed = 0.02f;
    float sleepAngularSpeed = 1.0f;
    float sleepTime = 1.0f;
    // Whether queries given only a layer mask see trigger colliders.
    bool queriesHitTriggers = true;
    // Whether casts report colliders that contain their starting point (at distance 0).
    bool queriesStartInColliders = true;

    // The collision matrix: whether layers a and b pass through each other.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers a collider on this layer collides with.
    uint32_t CollisionMask(int layer) const;

    // Carries transforms moved since the last step into the simulation now.
    void SyncTransforms();

    // Queries. Each writes into results and returns how many it wrote; overlaps report in collider
    // creation order, casts by distance (ties in creation order). A short buffer keeps the first ones.
    int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
    int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                      std::span<Collider2D*> results);
    int OverlapBox(Vector2 center, Vector2 size, float angleDegrees, const ContactFilter2D& filter,
                   std::span<Collider2D*> results);
    int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                        std::span<Collider2D*> results);
    int Raycast(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                std::span<RaycastHit2D> results);
    int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                   const ContactFilter2D& filter, std::span<RaycastHit2D> results);

    // Counts for tests and the debug overlay.
    int BodyCount() const;
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    // Pairs touching that a component on either side hears of.
    int TouchingPairCount() const;
    // The simulation itself (for the physics area and its benchmarks); it speaks metres.
    b2World& World() { return *world_; }

    // Conversions between world units and the simulation's metres.
    b2Vec2 ToMetres(Vector2 units) const;
    Vector2 ToUnits(b2Vec2 metres) const;
    float ToMetres(float units) const { return units * scale_; }
    float ToUnits(float metres) const { return metres * inverseScale_; }

    // Sum of the placement versions of t and its parents up to, not including, stop (nullptr: all).
    static uint64_t PlacementVersion(const Transform* t, const Transform* stop);

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class HingeJoint2D;
    friend class ShapeBuilder;
    class Listener;

    struct QueuedPair {
        int index;
        uint32_t generation;
    };
    struct Candidate {
        Collider2D* collider;
        float fraction;
        Vector2 point;
        Vector2 normal;
        Vector2 centroid;
    };

    // --- used by the components ---
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void MarkPending(Collider2D* collider);
    void AddJoint(HingeJoint2D* joint);
    void RemoveJoint(HingeJoint2D* joint);
    // Detaches a collider from its host (destroying its shapes, and its own static body).
    void Detach(Collider2D* collider);
    b2Body* GroundBody() const { return ground_; }
    // Wakes the sleeping dynamic bodies near a collider's shapes, so that their touches are tested again
    // (the simulation skips pairs in which neither side is awake).
    void WakeAround(Collider2D* collider);
    // The same around some of its shapes only.
    void WakeAround(Collider2D* collider, const std::vector<b2Fixture*>& fixtures);
    // Wakes the bodies touching a collider's shapes (before they go).
    void WakeTouching(Collider2D* collider);
    // The collider on the object or above it whose body it should belong to.
    static Rigidbody2D* FindHost(const Collider2D* collider);

    // --- the step ---
    void SyncStructure();
    void SyncColliders();
    void Attach(Collider2D* collider);
    void Rebuild(Collider2D* collider);
    void Deliver();
    // Puts the centre of a kept-out body that went into a shape in the step back out
    // (Rigidbody2D::SetKeptOut).
    void KeepOut(Rigidbody2D* body);
    // Asks for the memory of the bodies a few places after index i (their components, then the parts
    // named: their simulation bodies, their transforms), so that a pass over a crowd of them waits less
    // for memory.
    enum PrefetchPart : uint8_t { kPrefetchSimulation = 1, kPrefetchTransform = 2 };
    void PrefetchBodies(size_t i, uint8_t parts) const;
    // What counts as resting in a step of dt seconds (see sleepLinearSpeed), in the simulation's units.
    struct SettleLimits {
        bool on = false;
        float linear2 = 0, angular = 0, rested = 0, blend = 0;
    };
    SettleLimits SettleLimitsFor(float dt) const;
    // Takes a body's speeds of the step into its averages; true when it has rested long enough.
    static bool AverageRest(Rigidbody2D* body, const SettleLimits& limits, float dt);
    // Puts groups of touching bodies to sleep that have rested long enough, when any body has (any).
    void SettleGroups(float dt, const SettleLimits& limits, bool any);
    void SendTo(Collider2D* self, Collider2D* other, bool enter, bool trigger, const Collision2D* collision);
    void FillCollision(const ContactPairs::Pair& pair, bool forA, bool enter, Collision2D& out) const;
    void Refilter(Collider2D* collider);

    // --- contact callbacks (inside the simulation step; no game code runs there) ---
    void BeginTouch(b2Contact* contact);
    void EndTouch(b2Contact* contact);
    // Whether a component on the collider's object or its body's object hears physics notifications.
    static bool Heard(const Collider2D* c);
    // Whether the simulation has a touching contact between a and b (for pairs not recorded).
    bool Touches(const Collider2D* a, const Collider2D* b) const;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void Queue(int index);

    // --- queries ---
    void BeforeQuery();
    bool Accept(const Collider2D* c, const ContactFilter2D& filter) const;
    void BeginCollect();
    void CollectShape(const b2Shape& shape, int child, const b2Transform& xf, const ContactFilter2D& filter,
                      const Collider2D* exclude);
    int WriteSorted(std::span<Collider2D*> results);
    int WriteHits(std::span<RaycastHit2D> results, float length);
    void AddHit(Collider2D* c, float fraction, Vector2 point, Vector2 normal, Vector2 centroid);

    bool continuous_ = true;
    float scale_ = kDefaultLengthScale;
    float inverseScale_ = 1.0f / kDefaultLengthScale;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;
    std::array<uint32_t, LayerMask::kCount> collideMask_{};
    bool tearingDown_ = false;

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<Collider2D*> pending_;
    std::vector<Collider2D*> pendingScratch_;
    std::vector<Rigidbody2D*> massQueue_;
    bool jointsDirty_ = false;

    std::vector<int> settleParent_;  // union-find over bodies_ for SettleGroups
    std::vector<float> settleRest_;
    // Whether each body has a sensor part (its touches do not join groups), and whether it has rested
    // long enough on its own at the look's start, for SettleGroups.
    std::vector<uint8_t> settleSensor_;
    std::vector<uint8_t> settleCalm_;
    // The simulation's bodies by their places in bodies_, for SettleGroups.
    BodyTable settlePlaces_;
    // The simulation bodies kept out (SetKeptOut) in this step, made before it.
    BodyTable keptOutBodies_;
    // How many times per sleepTime the groups are looked over, and the seconds to the next look.
    static constexpr float kSettleLooks = 10.0f;
    float settleWait_ = 0.0f;

    ContactPairs pairs_;
    uint32_t round_ = 1;
    std::vector<QueuedPair> changed_;
    std::vector<QueuedPair> processing_;
    std::vector<Handle<Component>> receivers_;
    bool delivering_ = false;

    uint32_t queryMark_ = 0;
    std::vector<Collider2D*> found_;
    std::vector<Candidate> hits_;
};

}  // namespace engine
