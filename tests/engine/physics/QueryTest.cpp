#include <array>
#include <cmath>

#include "PhysicsTest.h"

namespace physicstest {
namespace {

class QueryTest : public PhysicsTest {};

// Layer masks and the trigger filter decide which of four colliders around the origin are found.
TEST_F(QueryTest, OverlapCircleFollowsLayerMaskAndTriggerFilter) {
    auto* solid0 = Wall("solid0", {0, 0}, {1, 1}, 0);
    auto* trigger0 = Wall("trigger0", {0.2f, 0}, {1, 1}, 0);
    trigger0->SetIsTrigger(true);
    auto* solid4 = Wall("solid4", {-0.2f, 0}, {1, 1}, 4);
    auto* ignored = Wall("ignored", {0, 0.2f}, {1, 1}, 2);
    Wall("far", {10, 0}, {1, 1}, 0);

    struct Case {
        const char* name;
        ContactFilter2D filter;
        std::vector<Collider2D*> expected;
    };
    const Case cases[] = {
        {"default filter leaves triggers out", ContactFilter2D{}, {solid0, solid4, ignored}},
        {"no filter", ContactFilter2D::NoFilter(), {solid0, trigger0, solid4, ignored}},
        {"layer 0 with triggers", ContactFilter2D::Layers(LayerMask::Bit(0), true), {solid0, trigger0}},
        {"layer 0 without triggers", ContactFilter2D::Layers(LayerMask::Bit(0), false), {solid0}},
        {"layer 4", ContactFilter2D::Layers(LayerMask::Bit(4), true), {solid4}},
        {"default raycast layers",
         ContactFilter2D::Layers(Physics2D::kDefaultRaycastLayers, false),
         {solid0, solid4}},
        {"empty mask", ContactFilter2D::Layers(0, true), {}},
    };
    for (const Case& c : cases) {
        std::array<Collider2D*, 8> out{};
        int n = Physics2D::OverlapCircle({0, 0}, 0.3f, c.filter, out);
        std::vector<Collider2D*> got(out.begin(), out.begin() + n);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // A disabled collider is not found, and is again once enabled.
    std::array<Collider2D*, 8> some{};
    solid4->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.3f, ContactFilter2D::Layers(LayerMask::Bit(4), true), some),
              0);
    solid4->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.3f, ContactFilter2D::Layers(LayerMask::Bit(4), true), some),
              1);
    // The mask form sees triggers while queries hit triggers, and not after that is switched off.
    std::array<Collider2D*, 8> out{};
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.3f, out, LayerMask::Bit(0)), 2);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.3f, out, LayerMask::Bit(0)), 1);
}

// A buffer that is too small keeps the first colliders in creation order, whatever their placement.
TEST_F(QueryTest, FullBufferKeepsFirstCreated) {
    std::vector<Collider2D*> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(Wall(Numbered("w", i), {0.45f - 0.1f * i, 0}, {0.5f, 0.5f}));
    std::array<Collider2D*, 4> out{};
    ASSERT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f, out), 4);
    EXPECT_EQ(std::vector<Collider2D*>(out.begin(), out.end()),
              std::vector<Collider2D*>(made.begin(), made.begin() + 4));
    std::array<RaycastHit2D, 3> hits{};
    // Along +x the nearest is the last made; all hits sorted by distance.
    ASSERT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}, hits), 3);
    EXPECT_EQ(hits[0].collider, made[9]);
    EXPECT_EQ(hits[1].collider, made[8]);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_NEAR(hits[0].point.x, 0.45f - 0.9f - 0.25f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    // An empty buffer takes nothing and nothing breaks.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f, std::span<Collider2D*>()), 0);
}

TEST_F(QueryTest, RaycastReportsEveryColliderOnceByDistance) {
    auto* near = Wall("near", {2, 0}, {1, 1});
    auto* mid = Ball("mid", {4, 0}, 0.5f);
    mid->AttachedRigidbody()->SetGravityScale(0);
    auto* edge = Object("edge", {6, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints(std::vector<Vector2>{{0, -1}, {0, 1}});
    Wall("behind", {-3, 0}, {1, 1});
    std::array<RaycastHit2D, 8> hits{};
    int n = Physics2D::Raycast({0, 0}, {1, 0}, hits, 10.0f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[1].rigidbody, mid->AttachedRigidbody());
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-3f);
    EXPECT_EQ(hits[2].collider, edge);  // laid both ways, still one hit
    EXPECT_NEAR(hits[2].fraction, 0.6f, 1e-3f);
    // The single-hit form gives the nearest; a short ray gives nothing.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, near);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    // The edge is hit from its other side too.
    EXPECT_EQ(Physics2D::Raycast({8, 0}, {-1, 0}, 2.5f).collider, edge);
}

// A ray without direction (a pick straight into the screen) finds what holds its origin.
TEST_F(QueryTest, RayStartingInsideHitsAtDistanceZero) {
    auto* box = Wall("box", {0, 0}, {2, 2});
    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(Physics2D::Raycast({0.5f, 0.5f}, {0, 0}, hits), 1);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].distance, 0.0f);
    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_EQ(Physics2D::Raycast({0.5f, 0.5f}, {0, 0}, hits), 0);
}

TEST_F(QueryTest, CircleCast) {
    auto* ground = Wall("ground", {0, -0.5f}, {10, 1});
    auto* above = Wall("above", {0, 3}, {1, 1});
    std::array<RaycastHit2D, 4> hits{};
    ASSERT_EQ(Physics2D::CircleCast({0, 5}, 0.25f, {0, -1}, hits, 10.0f), 2);
    EXPECT_EQ(hits[0].collider, above);
    EXPECT_NEAR(hits[0].distance, 5.0f - 3.5f - 0.25f, 0.02f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hits[0].centroid.y, 3.5f + 0.25f, 0.02f);
    EXPECT_EQ(hits[1].collider, ground);
    // A cast of length 0 is an overlap test.
    ASSERT_EQ(Physics2D::CircleCast({0, 3.6f}, 0.25f, {0, 1}, hits, 0.0f), 1);
    EXPECT_EQ(hits[0].collider, above);
}

// Overlap tests see bodies asleep as well as awake ones, and leave out the collider's own body.
TEST_F(QueryTest, OverlapColliderSeesSleepingBodies) {
    Wall("ground", {0, -0.5f}, {10, 1});
    auto* ball = Ball("ball", {0, 0.6f}, 0.5f, 4);
    GameObject* zone = Object("zone", {0, 0.5f});
    auto* trigger = zone->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    Frames(200);
    ASSERT_TRUE(ball->AttachedRigidbody()->IsSleeping());
    std::array<Collider2D*, 4> out{};
    ASSERT_EQ(trigger->OverlapCollider(ContactFilter2D::Layers(LayerMask::Bit(4), false), out), 1);
    EXPECT_EQ(out[0], ball);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.6f}, out, LayerMask::Bit(4)), 1);
    // Two colliders on one body do not report each other.
    auto* second = ball->gameObject()->AddComponent<CircleCollider2D>();
    second->SetRadius(0.2f);
    EXPECT_EQ(ball->OverlapCollider(ContactFilter2D::NoFilter(), out), 2);  // ground and the zone
    EXPECT_TRUE(ball->OverlapPoint({0, 0.6f}));
    EXPECT_FALSE(ball->OverlapPoint({2, 0.6f}));
}

TEST_F(QueryTest, NonFiniteQueriesAreRefused) {
    Wall("w", {0, 0}, {1, 1});
    std::array<Collider2D*, 4> out{};
    std::array<RaycastHit2D, 4> hits{};
    float nan = std::nanf("");
    EXPECT_EQ(Physics2D::OverlapCircle({nan, 0}, 1.0f, out), 0);
    EXPECT_TRUE(log_.HasError("Physics2D.OverlapCircle: refused a non-finite circle"));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {nan, 1}, hits), 0);
    EXPECT_TRUE(log_.HasError("Physics2D.Raycast: refused a non-finite ray"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, nan}, out), 0);
    EXPECT_TRUE(log_.HasError("Physics2D.OverlapPoint: refused a non-finite point"));
    // Casts too short to have a direction only test their start.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, hits, 1e-9f), 1);
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, hits, 1e-9f), 1);
    EXPECT_EQ(Physics2D::Raycast({5, 0}, {1, 1e-30f}, hits, INFINITY), 0);
}

}  // namespace
}  // namespace physicstest
