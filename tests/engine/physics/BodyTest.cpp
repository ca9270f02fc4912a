#include <box2d/box2d.h>

#include <array>
#include <cmath>

#include "PhysicsTest.h"
#include "engine/physics/HingeJoint2D.h"

namespace physicstest {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, FallsUnderGravityAtTheFixedStep) {
    auto* ball = Ball("ball", {0, 10}, 0.1f);
    Rigidbody2D* rb = ball->AttachedRigidbody();
    EXPECT_EQ(World().Gravity(), Vector2(0, -9.81f));
    Frames(50);  // one second of 0.02 s steps
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(Y(ball), 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(rb->Position().y, Y(ball));  // the transform follows the body
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    float y = Y(ball);
    Frames(10);
    EXPECT_NEAR(Y(ball), y, 1e-5f);
    EXPECT_NEAR(X(ball), 0.2f, 1e-3f);
}

// Placement changed by game code between steps teleports the body, awake, and the step goes on from it.
TEST_F(BodyTest, TransformChangesTeleportTheBody) {
    Wall("ground", {0, -0.5f}, {10, 1});
    auto* ball = Ball("ball", {0, 0.5f}, 0.5f);
    Rigidbody2D* rb = ball->AttachedRigidbody();
    Frames(150);
    ASSERT_TRUE(rb->IsSleeping());
    ball->transform()->SetPosition({3, 4, 0});
    ball->transform()->SetRotation(Quaternion::FromZ(30));
    Frames(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->Position().x, 3.0f, 1e-4f);
    EXPECT_LT(rb->Position().y, 4.0f);
    EXPECT_GT(rb->Position().y, 3.9f);
    EXPECT_NEAR(rb->Rotation(), 30.0f, 0.5f);
    // A moved parent carries a body below it too.
    GameObject* holder = Object("holder", {0, 0});
    ball->transform()->SetParent(holder->transform());
    holder->transform()->SetPosition({-3, 0, 0});
    Physics2D::SyncTransforms();
    EXPECT_NEAR(rb->Position().x, 0.0f, 1e-4f);
    // Setting the body's position moves the transform at once.
    rb->SetPosition({1, 2});
    EXPECT_NEAR(X(ball), 1.0f, 1e-5f);
    EXPECT_NEAR(Y(ball), 2.0f, 1e-5f);
}

TEST_F(BodyTest, KinematicMovePositionArrivesAndPushes) {
    GameObject* pusher = Object("pusher", {0, 0});
    Rigidbody2D* rb = Body(pusher, RigidbodyType2D::Kinematic);
    pusher->AddComponent<BoxCollider2D>();
    auto* ball = Ball("ball", {1.2f, 0}, 0.25f);
    ball->AttachedRigidbody()->SetGravityScale(0);
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({0.1f * i, 0});
        rb->MoveRotation(i * 2.0f);
        Frames(1);
        EXPECT_NEAR(rb->Position().x, 0.1f * i, 1e-5f);
        EXPECT_NEAR(rb->Rotation(), i * 2.0f, 1e-3f);
    }
    EXPECT_EQ(rb->Velocity(), Vector2(0, 0));
    EXPECT_GT(X(ball), 1.2f);  // pushed along
    // Kinematic bodies ignore gravity and forces.
    rb->AddForce({100, 0}, ForceMode2D::Impulse);
    Frames(5);
    EXPECT_NEAR(rb->Position().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool xMoves, yMoves, turns;
    };
    const Case cases[] = {
        {RigidbodyConstraints2D::None, true, true, true},
        {RigidbodyConstraints2D::FreezePositionX, false, true, true},
        {RigidbodyConstraints2D::FreezePositionY, true, false, true},
        {RigidbodyConstraints2D::FreezeRotation, true, true, false},
        {RigidbodyConstraints2D::FreezeAll, false, false, false},
    };
    for (const Case& c : cases) {
        auto* box = Object("box", {0, 5})->AddComponent<BoxCollider2D>();
        Rigidbody2D* rb = Body(box->gameObject());
        rb->SetConstraints(c.constraints);
        rb->AddForceAtPosition({30, 0}, {0, 5.5f}, ForceMode2D::Impulse);
        Frames(20);
        EXPECT_EQ(std::fabs(X(box)) > 0.1f, c.xMoves) << static_cast<int>(c.constraints);
        EXPECT_EQ(std::fabs(Y(box) - 5.0f) > 0.1f, c.yMoves) << static_cast<int>(c.constraints);
        EXPECT_EQ(std::fabs(rb->Rotation()) > 1.0f, c.turns) << static_cast<int>(c.constraints);
        DestroyImmediate(box->gameObject());
    }
}

TEST_F(BodyTest, MassSleepAndSimulation) {
    auto* ball = Ball("ball", {0, 0}, 0.5f);
    Rigidbody2D* rb = ball->AttachedRigidbody();
    Frames(1);
    EXPECT_NEAR(rb->Mass(), 1.0f, 1e-5f);  // set, not from the area
    rb->SetMass(4);
    rb->SetGravityScale(0);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->Mass(), 3.14159f * 0.25f, 1e-3f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_TRUE(rb->IsAwake());
    // Not simulated: no queries find it and it stays put.
    rb->SetSimulated(false);
    std::array<Collider2D*, 2> out{};
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, out), 0);
    float x = X(ball);
    Frames(5);
    EXPECT_EQ(X(ball), x);
    rb->SetSimulated(true);
    EXPECT_EQ(Physics2D::OverlapPoint({X(ball), 0}, out), 1);
    // Turning the body off makes its collider static where it is.
    rb->SetEnabled(false);
    EXPECT_EQ(ball->AttachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({X(ball), 0}, out), 1);
    rb->SetEnabled(true);
    EXPECT_EQ(ball->AttachedRigidbody(), rb);
}

TEST_F(BodyTest, HingeHoldsItsAnchor) {
    // A bar pinned to the world at its left end swings down around the pin.
    GameObject* bar = Object("bar", {1, 0});
    Body(bar);
    bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    auto* hinge = bar->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    EXPECT_TRUE(hinge->IsActive());
    EXPECT_EQ(hinge->ConnectedAnchor(), Vector2(0, 0));  // worked out in world space
    Frames(100);
    EXPECT_NEAR((hinge->WorldAnchor() - Vector2{0, 0}).Magnitude(), 0.0f, 0.02f);
    EXPECT_LT(hinge->JointAngle(), -30.0f);

    // Limits hold it, a motor turns it.
    GameObject* arm = Object("arm", {5, 0});
    Rigidbody2D* armBody = Body(arm);
    armBody->SetGravityScale(0);
    arm->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    auto* motorHinge = arm->AddComponent<HingeJoint2D>();
    motorHinge->SetUseMotor(true);
    motorHinge->SetMotor({90, 1000});
    Frames(50);
    EXPECT_NEAR(motorHinge->JointSpeed(), 90.0f, 2.0f);
    EXPECT_NEAR(motorHinge->JointAngle(), 90.0f, 8.0f);
    motorHinge->SetUseLimits(true);
    motorHinge->SetLimits({-10, 100});
    Frames(50);
    EXPECT_NEAR(motorHinge->JointAngle(), 100.0f, 2.0f);

    // A hinge connected to another body follows it, and lets go when that body is destroyed.
    GameObject* base = Object("base", {10, 0});
    Rigidbody2D* baseBody = Body(base, RigidbodyType2D::Kinematic);
    base->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    GameObject* pendulum = Object("pendulum", {10, -1});
    Body(pendulum);
    pendulum->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    auto* link = pendulum->AddComponent<HingeJoint2D>();
    link->SetConnectedBody(baseBody);
    link->SetAnchor({0, 1});
    EXPECT_NEAR(link->ConnectedAnchor().x, 0.0f, 1e-5f);  // in the base's space
    baseBody->SetVelocity({1, 0});
    Frames(50);
    EXPECT_NEAR(pendulum->transform()->Position().x, 11.0f, 0.3f);
    EXPECT_NEAR((link->WorldAnchor() - link->WorldConnectedAnchor()).Magnitude(), 0.0f, 0.02f);
    DestroyImmediate(base);
    Frames(1);
    EXPECT_FALSE(link->IsActive());
    EXPECT_TRUE(link->IsBroken());
    Frames(20);
    EXPECT_LT(pendulum->transform()->Position().y, -1.5f);
}

// Friction and bounciness of the two touching colliders decide how a box slides and a ball bounces.
TEST_F(BodyTest, MaterialsMixFrictionAndBounciness) {
    struct Case {
        float friction, bounciness;
        bool slides, bounces;
    };
    const Case cases[] = {{0.0f, 0.0f, true, false}, {1.0f, 0.0f, false, false}, {0.4f, 0.9f, false, true}};
    for (const Case& c : cases) {
        auto* ground = Wall("ground", {0, -0.5f}, {100, 1});
        ground->SetSharedMaterial({c.friction, c.bounciness});
        auto* box = Object("box", {0, 0.5f})->AddComponent<BoxCollider2D>();
        Body(box->gameObject())->SetVelocity({3, 0});
        box->SetSharedMaterial({c.friction, 0});
        auto* ball = Ball("ball", {10, 3}, 0.25f);
        ball->SetSharedMaterial({0.4f, c.bounciness});
        float highestAfterBounce = 0;
        bool fell = false;
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            if (Y(ball) < 0.4f) fell = true;
            if (fell) highestAfterBounce = std::max(highestAfterBounce, Y(ball));
        }
        EXPECT_EQ(X(box) > 3.0f, c.slides) << c.friction;
        EXPECT_EQ(highestAfterBounce > 1.5f, c.bounces) << c.bounciness;
        for (Collider2D* k : std::initializer_list<Collider2D*>{ground, box, ball})
            DestroyImmediate(k->gameObject());
    }
}

// A hinge made before its body waits for it.
TEST_F(BodyTest, HingeAddedBeforeBodyIsBuiltLater) {
    GameObject* bar = Object("bar", {1, 0});
    auto* hinge = bar->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-1, 0});
    EXPECT_FALSE(hinge->IsActive());
    Body(bar);
    bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    Frames(50);
    EXPECT_TRUE(hinge->IsActive());
    EXPECT_NEAR(hinge->WorldAnchor().Magnitude(), 0.0f, 0.02f);
    // Turning the body off and on again keeps the pin.
    bar->GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_FALSE(hinge->IsActive());
    bar->GetComponent<Rigidbody2D>()->SetEnabled(true);
    Frames(5);
    EXPECT_TRUE(hinge->IsActive());
    EXPECT_FALSE(hinge->IsBroken());
    // Pinning a body to itself is refused, once.
    hinge->SetConnectedBody(bar->GetComponent<Rigidbody2D>());
    Frames(5);
    EXPECT_FALSE(hinge->IsActive());
    int errors = 0;
    for (auto& line : log_.Lines())
        errors += line.text == "HingeJoint2D on bar: cannot connect a body to itself" ? 1 : 0;
    EXPECT_EQ(errors, 1);
    hinge->SetConnectedBody(nullptr);
    EXPECT_TRUE(hinge->IsActive());
}

// Re-using an object from a pool: disabled, moved, enabled again; the body starts at rest there.
TEST_F(BodyTest, ReenabledBodyStartsAtRestWhereTheObjectIs) {
    auto* drop = Ball("drop", {0, 0}, 0.08f);
    drop->AttachedRigidbody()->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
    Frames(20);
    GameObject* go = drop->gameObject();
    go->SetActive(false);
    go->transform()->SetPosition({5, 5, 0});
    go->SetActive(true);
    Rigidbody2D* rb = drop->AttachedRigidbody();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Velocity(), Vector2(0, 0));
    EXPECT_EQ(rb->Position(), Vector2(5, 5));
    EXPECT_EQ(World().BodyCount(), 1);
    EXPECT_EQ(World().ColliderCount(), 1);
}

// Sweeping that follows the speed: switched at the start of each step by the speed the body has then.
TEST_F(BodyTest, DetectionFollowsTheSpeedWhenAskedTo) {
    auto* drop = Ball("drop", {0, 0}, 0.08f);
    Rigidbody2D* rb = drop->AttachedRigidbody();
    rb->SetGravityScale(0);
    rb->SetContinuousAboveSpeed(4.0f);
    struct Step {
        float speed;
        CollisionDetectionMode2D expected;
    };
    for (Step s :
         {Step{10, CollisionDetectionMode2D::Continuous}, Step{3.9f, CollisionDetectionMode2D::Discrete},
          Step{-6, CollisionDetectionMode2D::Continuous}, Step{0, CollisionDetectionMode2D::Discrete}}) {
        SCOPED_TRACE(s.speed);
        rb->SetVelocity({s.speed, 0});
        Frames(1);
        EXPECT_EQ(rb->CollisionDetection(), s.expected);
        EXPECT_EQ(rb->Body()->IsBullet(), s.expected == CollisionDetectionMode2D::Continuous);
    }
    // Not following any more: the mode stays as it was left, whatever the speed.
    rb->SetContinuousAboveSpeed(0);
    rb->SetVelocity({10, 0});
    Frames(1);
    EXPECT_EQ(rb->CollisionDetection(), CollisionDetectionMode2D::Discrete);
    rb->SetContinuousAboveSpeed(std::nanf(""));
    EXPECT_TRUE(log_.HasError("Rigidbody2D.SetContinuousAboveSpeed: refused a non-finite speed"));
    EXPECT_EQ(rb->ContinuousAboveSpeed(), 0.0f);
}

}  // namespace
}  // namespace physicstest
