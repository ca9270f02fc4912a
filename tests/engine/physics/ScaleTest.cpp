// The length scale between world units and the simulation's metres, the world's own sleeping of settled
// groups, sweeping that follows what comes near a body, and bodies that keep their centres out of shapes.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsTest.h"
#include "engine/physics/HingeJoint2D.h"

namespace physicstest {
namespace {

// Each case may start over in a fresh, empty world at a scale of its own.
class ScaleTest : public PhysicsTest {
protected:
    void ResetWorld(float scale) {
        engine_.reset();
        auto clock = std::make_unique<ManualClock>(0.02);
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock));
        ASSERT_TRUE(World().SetLengthScale(scale));
    }
};

TEST_F(ScaleTest, GameCodeSeesTheSameNumbersAtEveryScale) {
    // Powers of two keep the conversions exact, so a free fall, a push and the queries give the same
    // world-unit results bit for bit; shapes and masses agree within rounding.
    struct Result {
        Vector2 fallen, pushed, gravity;
        float mass, inertia, spin;
        Rect bounds;
        int overlaps;
        float rayDistance, castDistance;
        Vector2 rayPoint, castCentroid, anchor;
        bool pointInside;
    };
    auto run = [&](float scale) {
        ResetWorld(scale);
        Result r{};
        r.gravity = World().Gravity();
        GameObject* faller = Object("faller", {-20, 10});
        Rigidbody2D* fall = Body(faller);
        fall->SetVelocity({1, 2});
        GameObject* pushed = Object("pushed", {20, 10});
        Rigidbody2D* push = Body(pushed);
        push->SetGravityScale(0);
        push->SetMass(2);
        push->AddForce({1, 0}, ForceMode2D::Impulse);
        GameObject* box = Object("box", {0, 30});
        Rigidbody2D* boxBody = Body(box);
        boxBody->SetGravityScale(0);
        boxBody->SetUseAutoMass(true);
        auto* shape = box->AddComponent<BoxCollider2D>();
        shape->SetSize({2, 1});
        boxBody->AddTorque(3, ForceMode2D::Impulse);
        Wall("target", {5, 0}, {1, 1});
        Ball("round", {8, 0}, 0.5f)->AttachedRigidbody()->SetGravityScale(0);
        GameObject* hinged = Object("hinged", {-8, 0});
        Body(hinged)->SetGravityScale(0);
        hinged->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        hinged->AddComponent<HingeJoint2D>()->SetAnchor({0.5f, 0});
        Frames(10);
        r.fallen = fall->Position();
        r.pushed = push->Velocity();
        r.mass = boxBody->Mass();
        r.inertia = boxBody->Inertia();
        r.spin = boxBody->AngularVelocity();
        r.bounds = shape->Bounds();
        std::array<Collider2D*, 4> found{};
        r.overlaps = Physics2D::OverlapCircle({6.2f, 0}, 1.4f, found);
        RaycastHit2D hit = Physics2D::Raycast({0, 0.25f}, {1, 0}, 100.0f);
        r.rayDistance = hit.distance;
        r.rayPoint = hit.point;
        std::array<RaycastHit2D, 2> casts{};
        Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, casts, 100.0f);
        r.castDistance = casts[0].distance;
        r.castCentroid = casts[0].centroid;
        r.anchor = hinged->GetComponent<HingeJoint2D>()->WorldAnchor();
        r.pointInside = shape->OverlapPoint({0.9f, 30.4f});
        return r;
    };
    const Result one = run(1.0f);
    const Result two = run(2.0f);
    const Result four = run(4.0f);
    for (const Result* r : {&two, &four}) {
        SCOPED_TRACE(r == &two ? "scale 2" : "scale 4");
        EXPECT_EQ(r->gravity, one.gravity);
        EXPECT_EQ(r->fallen, one.fallen);
        EXPECT_EQ(r->pushed, one.pushed);
        EXPECT_NEAR(r->mass, one.mass, 1e-4f);
        EXPECT_NEAR(r->inertia, one.inertia, 1e-4f);
        EXPECT_NEAR(r->spin, one.spin, 1e-2f);
        // Boxes carry the simulation's skin of 0.01 m around them, less in world units as the scale grows.
        EXPECT_NEAR(r->bounds.x, one.bounds.x, 0.011f);
        EXPECT_NEAR(r->bounds.width, one.bounds.width, 0.022f);
        EXPECT_NEAR(r->bounds.height, one.bounds.height, 0.022f);
        EXPECT_EQ(r->overlaps, one.overlaps);
        EXPECT_NEAR(r->rayDistance, one.rayDistance, 1e-4f);
        EXPECT_NEAR(r->rayPoint.x, one.rayPoint.x, 1e-4f);
        EXPECT_NEAR(r->castDistance, one.castDistance, 1e-3f);
        EXPECT_NEAR(r->castCentroid.x, one.castCentroid.x, 1e-3f);
        EXPECT_NEAR(r->anchor.x, one.anchor.x, 1e-4f);
        EXPECT_NEAR(r->anchor.y, one.anchor.y, 1e-4f);
        EXPECT_EQ(r->pointInside, one.pointInside);
    }
    // The fall and the push are what they should be in world units, not only alike.
    EXPECT_NEAR(one.fallen.y, 10 + 2 * 0.2f - 0.5f * 9.81f * 0.2f * 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(one.pushed.x, 0.5f);
    EXPECT_EQ(one.overlaps, 2);
    EXPECT_NEAR(one.rayDistance, 4.5f, 1e-4f);
    EXPECT_TRUE(one.pointInside);
}

TEST_F(ScaleTest, TheScaleChangesOnlyInAnEmptyWorldAndWithinItsRange) {
    EXPECT_FLOAT_EQ(World().LengthScale(), PhysicsWorld::kDefaultLengthScale);
    const Vector2 g = World().Gravity();
    for (float bad : {0.0f, 0.5f, -2.0f, 65.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(World().SetLengthScale(bad));
        EXPECT_TRUE(log_.Contains("Physics2D: refused the length scale"));
    }
    EXPECT_TRUE(World().SetLengthScale(4.0f));
    EXPECT_EQ(World().Gravity(), g);
    EXPECT_FLOAT_EQ(World().MaxSpeed(0.02f), 25.0f);
    Ball("ball", {0, 0});
    EXPECT_FALSE(World().SetLengthScale(1.0f));
    EXPECT_TRUE(log_.HasError("Physics2D: the length scale can change only while the world is empty"));
    EXPECT_FLOAT_EQ(World().LengthScale(), 4.0f);
}

// The world's own sleeping: a group of touching bodies sleeps once all of them have moved slower than the
// sleep speed on average for the sleep time, and a body that moves on keeps its whole group awake.
TEST_F(ScaleTest, SettledGroupsSleepAndACreepingBodyKeepsItsGroupAwake) {
    struct Case {
        const char* name;
        float creep;             // speed of a kinematic post, world units per second
        bool touching;           // the post stands against the resting box
        bool asleep;             // the resting box is asleep after 4 s
        bool postFirst = false;  // the post is made before the box
    };
    for (Case c : {Case{"alone", 0.0f, false, true}, Case{"beside a moving post", 0.1f, false, true},
                   Case{"against a moving post", 0.1f, true, false},
                   Case{"against a moving post made first", 0.1f, true, false, true},
                   Case{"against a creeping post", 0.01f, true, true}}) {
        SCOPED_TRACE(c.name);
        ResetWorld(PhysicsWorld::kDefaultLengthScale);
        Wall("floor", {0, -0.5f}, {40, 1});
        // A tall post beside the box, sliding up along its side (or far away from it).
        auto makePost = [&] {
            GameObject* post = Object("post", {c.touching ? 0.5f : 5.0f, 1.0f});
            Rigidbody2D* body = Body(post, RigidbodyType2D::Kinematic);
            post->AddComponent<BoxCollider2D>()->SetSize({0.5f, 2.0f});
            body->SetVelocity({0, c.creep});
            return body;
        };
        Rigidbody2D* postBody = c.postFirst ? makePost() : nullptr;
        GameObject* rest = Object("rest", {0, 0.25f});
        Rigidbody2D* restBody = Body(rest);
        rest->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        if (!postBody) postBody = makePost();
        // Frame by frame: a group put to sleep while one of it moves would be woken by the simulation
        // in the next step, and be seen asleep only between the two.
        bool everAsleep = false;
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            everAsleep = everAsleep || restBody->IsSleeping();
        }
        EXPECT_EQ(restBody->IsSleeping(), c.asleep);
        EXPECT_EQ(everAsleep, c.asleep);
        if (c.creep > 0 && !c.asleep) {
            EXPECT_FALSE(postBody->IsSleeping());
        }
    }
    // The simulation's own test alone keeps a creeping group awake.
    ResetWorld(PhysicsWorld::kDefaultLengthScale);
    World().sleepLinearSpeed = 0.0f;
    Wall("floor", {0, -0.5f}, {40, 1});
    GameObject* rest = Object("rest", {0, 0.25f});
    Rigidbody2D* restBody = Body(rest);
    rest->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    GameObject* post = Object("post", {0.5f, 1.0f});
    Body(post, RigidbodyType2D::Kinematic)->SetVelocity({0, 0.01f});
    post->AddComponent<BoxCollider2D>()->SetSize({0.5f, 2.0f});
    Frames(200);
    EXPECT_FALSE(restBody->IsSleeping());
}

// Sweeping that follows what comes near: switched at the start of each step by the relative speed of the
// bodies whose broad-phase boxes overlap the body's own.
TEST_F(ScaleTest, DetectionFollowsWhatComesNearWhenAskedTo) {
    GameObject* wall = Object("thin", {0, 0});
    Rigidbody2D* rb = Body(wall);
    rb->SetGravityScale(0);
    wall->AddComponent<BoxCollider2D>()->SetSize({0.1f, 2});
    rb->SetContinuousNearSpeed(4.0f);
    Rigidbody2D* other = Ball("other", {0.2f, 0}, 0.08f)->AttachedRigidbody();
    other->SetGravityScale(0);
    struct Step {
        Vector2 at, velocity;
        CollisionDetectionMode2D expected;
    };
    for (Step s : {Step{{0.2f, 0}, {-10, 0}, CollisionDetectionMode2D::Continuous},
                   Step{{0.2f, 0}, {-3, 0}, CollisionDetectionMode2D::Discrete},
                   Step{{0.2f, 0}, {0, 6}, CollisionDetectionMode2D::Continuous},
                   Step{{30, 0}, {-10, 0}, CollisionDetectionMode2D::Discrete}}) {
        SCOPED_TRACE(s.velocity.x);
        other->SetPosition(s.at);
        other->SetVelocity({0, 0});
        rb->SetPosition({0, 0});
        rb->SetVelocity({0, 0});
        Frames(1);  // the broad phase takes in where the other body now is
        other->SetVelocity(s.velocity);
        Frames(1);
        EXPECT_EQ(rb->CollisionDetection(), s.expected);
        EXPECT_EQ(rb->Body()->IsBullet(), s.expected == CollisionDetectionMode2D::Continuous);
    }
    rb->SetContinuousNearSpeed(std::nanf(""));
    EXPECT_TRUE(log_.HasError("Rigidbody2D.SetContinuousNearSpeed: refused a non-finite speed"));
    EXPECT_EQ(rb->ContinuousNearSpeed(), 4.0f);
}

// A small body kept out is fired at a thin free wall (not swept) hard enough to cross it within a step:
// it ends on its own side, touching, without its speed into the wall; another kept-out body in its way
// is passed through, as kept-out bodies ignore one another.
TEST_F(ScaleTest, KeptOutBodiesStayOutOfWhatTheyMeet) {
    GameObject* wall = Object("thin", {0, 0});
    Rigidbody2D* wallBody = Body(wall);
    wallBody->SetGravityScale(0);
    wallBody->SetMass(3);
    wall->AddComponent<BoxCollider2D>()->SetSize({0.1f, 2});
    const float speed = 0.98f * World().MaxSpeed(0.02f);
    struct Case {
        const char* name;
        float otherX;  // a second kept-out body at rest in the way (0: none)
        bool keptOut;
    };
    for (Case c :
         {Case{"alone", 0, true}, Case{"past another", 0.4f, true}, Case{"not kept out", 0, false}}) {
        SCOPED_TRACE(c.name);
        wallBody->SetPosition({0, 0});
        wallBody->SetVelocity({0, 0});
        Rigidbody2D* ball = Ball("ball", {0.8f, 0}, 0.08f)->AttachedRigidbody();
        ball->SetGravityScale(0);
        ball->SetKeptOut(c.keptOut);
        Rigidbody2D* other = nullptr;
        if (c.otherX > 0) {
            other = Ball("other", {c.otherX, 0}, 0.08f)->AttachedRigidbody();
            other->SetGravityScale(0);
            other->SetKeptOut(true);
        }
        Frames(1);
        ball->SetVelocity({-speed, 0});
        Frames(1);
        if (c.keptOut) {
            // Put back touching the wall, without its speed into it; the wall is not pushed through.
            EXPECT_GT(ball->Position().x - wallBody->Position().x, 0.05f);
            EXPECT_GE(ball->Velocity().x, wallBody->Velocity().x - 1e-3f);
            Frames(1);
            EXPECT_GT(ball->Position().x - wallBody->Position().x, 0.05f);
        } else {
            // Neither swept nor kept out, it passes through: the case the others are measured against.
            EXPECT_LT(ball->Position().x, 0.0f);
        }
        DestroyImmediate(ball->gameObject());
        if (other) DestroyImmediate(other->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace physicstest
