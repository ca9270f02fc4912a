#include <array>

#include "PhysicsTest.h"

namespace physicstest {
namespace {

class ContactTest : public PhysicsTest {};

// A ball dropped on the ground: both sides hear the enter once, after the step, with the velocity of
// the approach and normals pointing at the receiver.
TEST_F(ContactTest, CollisionEnterCarriesVelocityAndNormals) {
    auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
    auto* ball = Ball("ball", {0, 2.0f}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    Frames(100);
    ASSERT_EQ(groundLog->Count("collision enter"), 1);
    ASSERT_EQ(ballLog->Count("collision enter"), 1);
    const Collision2D& g = groundLog->events[0].collision;
    EXPECT_EQ(g.collider, ball);
    EXPECT_EQ(g.otherCollider, ground);
    EXPECT_EQ(g.rigidbody, ball->AttachedRigidbody());
    EXPECT_EQ(g.otherRigidbody, nullptr);
    EXPECT_EQ(g.gameObject, ball->gameObject());
    // Fallen about 1.5 m: about 5.4 m/s downward, seen from the ground.
    EXPECT_LT(g.relativeVelocity.y, -4.5f);
    EXPECT_NEAR(g.relativeVelocity.x, 0.0f, 1e-4f);
    ASSERT_GE(g.contactCount, 1);
    EXPECT_NEAR(g.contacts()[0].normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(g.contacts()[0].point.y, 0.0f, 0.1f);
    const Collision2D& b = ballLog->events[0].collision;
    EXPECT_EQ(b.collider, ground);
    EXPECT_GT(b.relativeVelocity.y, 4.5f);
    EXPECT_NEAR(b.contacts()[0].normal.y, 1.0f, 1e-4f);
    // Lifting the ball off sends the exits.
    ball->AttachedRigidbody()->SetPosition({0, 5});
    Frames(1);
    EXPECT_EQ(groundLog->Count("collision exit"), 1);
    EXPECT_EQ(ballLog->Count("collision exit"), 1);
    EXPECT_EQ(ballLog->events.back().other, ground);
}

// A collider made of several pieces touching with several of them still makes one enter and one exit.
TEST_F(ContactTest, ManyPiecesOneEnter) {
    auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
    GameObject* comb = Object("comb", {0, 1});
    Rigidbody2D* rb = Body(comb);
    auto* poly = comb->AddComponent<PolygonCollider2D>();
    poly->SetPoints(std::vector<Vector2>{{-1, -0.5f},
                                         {-0.6f, -0.5f},
                                         {-0.6f, 0},
                                         {0.6f, 0},
                                         {0.6f, -0.5f},
                                         {1, -0.5f},
                                         {1, 0.5f},
                                         {-1, 0.5f}});
    Frames(100);
    ASSERT_GE(poly->ShapeCount(), 2);
    EXPECT_EQ(groundLog->Count("collision enter"), 1);
    EXPECT_EQ(groundLog->events[0].collision.contactCount, 4);  // two points under each leg
    EXPECT_TRUE(poly->IsTouching(ground));
    rb->SetPosition({0, 5});
    Frames(1);
    EXPECT_EQ(groundLog->Count("collision exit"), 1);
    EXPECT_FALSE(poly->IsTouching(ground));
}

// A touch no component hears is not recorded, yet IsTouching still tells it; a listener added while two
// touch hears from their next touch on, and a component without contact hooks does not count as one.
TEST_F(ContactTest, UnheardTouchesAreAskedOfTheSimulation) {
    static_assert(!(Component::HooksOf<Component>() & Component::kContacts));
    static_assert(Component::HooksOf<Recorder>() & Component::kContacts);
    auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
    auto* ball = Ball("ball", {0, 1.0f}, 0.5f);
    Frames(60);
    EXPECT_TRUE(ball->IsTouching(ground));
    EXPECT_TRUE(ground->IsTouching(ball));
    EXPECT_EQ(PhysicsWorld::Get().TouchingPairCount(), 0);
    EXPECT_FALSE(ground->gameObject()->HearsContacts());
    auto* log = ball->gameObject()->AddComponent<Recorder>();
    EXPECT_TRUE(ball->gameObject()->HearsContacts());
    Frames(5);
    EXPECT_EQ(log->Count("collision enter"), 0);
    ball->AttachedRigidbody()->SetPosition({0, 3});
    Frames(1);
    EXPECT_FALSE(ball->IsTouching(ground));
    EXPECT_EQ(log->Count("collision exit"), 0);
    Frames(100);
    EXPECT_EQ(log->Count("collision enter"), 1);
    EXPECT_TRUE(ball->IsTouching(ground));
    EXPECT_EQ(PhysicsWorld::Get().TouchingPairCount(), 1);
    // With the listener gone the recorded pair still ends when they part.
    Destroy(log);
    Frames(1);
    EXPECT_FALSE(ball->gameObject()->HearsContacts());
    ball->AttachedRigidbody()->SetPosition({0, 3});
    Frames(1);
    EXPECT_FALSE(ball->IsTouching(ground));
    EXPECT_EQ(PhysicsWorld::Get().TouchingPairCount(), 0);
}

// A collider on a child object reports to its own object and to the body's object.
TEST_F(ContactTest, ColliderBelowBodyAttachesAndReportsToBodyObject) {
    auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
    GameObject* parent = Object("parent", {0, 3});
    auto* parentLog = parent->AddComponent<Recorder>();
    GameObject* child = Object("child", {0, 3}, 0, parent->transform());
    child->transform()->SetLocalPosition({0, -1, 0});
    auto* shape = child->AddComponent<BoxCollider2D>();
    auto* childLog = child->AddComponent<Recorder>();
    Frames(1);
    EXPECT_EQ(shape->AttachedRigidbody(), nullptr);  // static while there is no body
    auto* rb = Body(parent);
    EXPECT_EQ(shape->AttachedRigidbody(), rb);
    Frames(150);
    EXPECT_EQ(parentLog->Count("collision enter"), 1);
    EXPECT_EQ(childLog->Count("collision enter"), 1);
    ASSERT_EQ(groundLog->Count("collision enter"), 1);
    EXPECT_EQ(groundLog->events[0].collision.collider, shape);
    EXPECT_EQ(groundLog->events[0].collision.gameObject, parent);  // the body's object
    // The child's box rests on the ground; the parent sits 1 above its centre.
    EXPECT_NEAR(child->transform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(parent->transform()->Position().y, 1.5f, 0.03f);
}

TEST_F(ContactTest, TriggerEnterAndExit) {
    auto* zone = Wall("zone", {0, 0}, {2, 2});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    auto* ball = Ball("ball", {0, 3}, 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    Frames(60);  // falls through the zone
    EXPECT_EQ(zoneLog->Count("trigger enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger exit"), 1);
    EXPECT_EQ(zoneLog->Count("collision enter"), 0);
    EXPECT_EQ(ballLog->Count("trigger enter"), 1);
    EXPECT_EQ(ballLog->events[0].other, zone);
}

// A drop that falls asleep inside a trigger stays inside; a trigger moved onto a sleeping drop sees it.
TEST_F(ContactTest, TriggersSeeSleepingBodies) {
    Wall("ground", {0, -0.5f}, {10, 1});
    auto* zone = Wall("zone", {0, 0.5f}, {1, 1});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    auto* drop = Ball("drop", {0, 0.3f}, 0.08f);
    Frames(300);
    ASSERT_TRUE(drop->AttachedRigidbody()->IsSleeping());
    EXPECT_EQ(zoneLog->Count("trigger enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger exit"), 0);

    auto* other = Wall("other", {5, 0.5f}, {1, 1});
    other->SetIsTrigger(true);
    auto* otherLog = other->gameObject()->AddComponent<Recorder>();
    auto* sleeper = Ball("sleeper", {3, 0.3f}, 0.08f);
    Frames(300);
    ASSERT_TRUE(sleeper->AttachedRigidbody()->IsSleeping());
    other->transform()->SetPosition({3, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(otherLog->Count("trigger enter"), 1);
    EXPECT_EQ(otherLog->events[0].other, sleeper);
}

// Destroying either side from inside a callback, at once or at the end of the frame, is safe.
class Destroyer : public Component {
public:
    BRIMFUL_COMPONENT(Destroyer)
    bool immediate = false;
    bool self = false;
    int calls = 0;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++calls;
        GameObject* target = self ? gameObject() : c.gameObject;
        if (immediate)
            DestroyImmediate(target);
        else
            Destroy(target);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++calls;
        DestroyImmediate(self ? gameObject() : other->gameObject());
    }
};

TEST_F(ContactTest, DestroyingInCallbacksIsSafe) {
    struct Case {
        bool immediate, self;
    };
    for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
        auto* d = ground->gameObject()->AddComponent<Destroyer>();
        d->immediate = c.immediate;
        d->self = c.self;
        Handle<Destroyer> alive(d);
        std::vector<Handle<Collider2D>> balls;
        for (int i = 0; i < 5; ++i)
            balls.emplace_back(Ball(Numbered("b", i), {i * 0.3f - 0.6f, 1.0f}, 0.1f));
        auto* ballLog = balls[0]->gameObject()->AddComponent<Recorder>();
        Handle<Recorder> logAlive(ballLog);
        Frames(80);
        if (c.self) {
            EXPECT_FALSE(alive);
            if (c.immediate && logAlive) {
                EXPECT_LE(ballLog->Count("collision enter"), 1);
            }
        } else {
            EXPECT_EQ(d->calls, 5);
            for (auto& b : balls)
                EXPECT_FALSE(b);
        }
        if (alive) DestroyImmediate(alive->gameObject());
        for (auto& b : balls)
            if (b) DestroyImmediate(b->gameObject());
        Frames(1);
    }
    // Triggers too.
    auto* zone = Wall("zone", {0, 0}, {4, 1});
    zone->SetIsTrigger(true);
    auto* d = zone->gameObject()->AddComponent<Destroyer>();
    for (int i = 0; i < 5; ++i)
        Ball(Numbered("t", i), {i * 0.3f - 0.6f, 1.0f}, 0.1f);
    Frames(60);
    EXPECT_EQ(d->calls, 5);
    EXPECT_EQ(World().BodyCount(), 0);
}

// The collision matrix: ignored layer pairs pass through each other, at once and both ways.
TEST_F(ContactTest, LayerCollisionMatrix) {
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(8) & LayerMask::Bit(9), 0u);
    Wall("ground9", {0, -0.5f}, {10, 1}, 9);
    auto* through = Ball("through", {0, 1}, 0.25f, 8);
    auto* stays = Ball("stays", {2, 1}, 0.25f, 0);
    Frames(60);
    EXPECT_LT(Y(through), -1.0f);
    EXPECT_NEAR(Y(stays), 0.25f, 0.03f);
    // Moving a resting ball to an ignored layer lets it drop.
    stays->gameObject()->SetLayer(8);
    Frames(60);
    EXPECT_LT(Y(stays), -1.0f);
    Physics2D::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
    Physics2D::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log_.HasError("Physics2D: no layer pair 40, 1"));
}

}  // namespace
}  // namespace physicstest
