/*
 * Checks the box a hint builds around its path, how a line goes back to its pool, and how a line
 * is read back as a hint. Lines and their colliders come from separate pools and are used again,
 * so a line has to give up its colliders and clear its picture before its next use. The tests
 * count the idle objects in each pool to see that nothing is lost or returned twice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DrawingFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/drawing/Hint.h"

using namespace engine;
using brimful::Line;

namespace drawingtest {
namespace {

using LineTest = DrawingTest;

TEST_F(LineTest, HintBoxHoldsThePathAndTheLocalOrigin) {
    struct Case {
        std::vector<Vector2> points;
        Vector2 offset;
        Vector2 size;
    };
    // The box covers the points and (0, 0), with 0.1 added to each dimension. The point (3, 0)
    // gives x from 0 to 3, so centre 1.5 and width 3.1; no points at all leave a 0.1 square at the
    // origin.
    const std::vector<Case> cases = {
        {{{3, 0}}, {1.5f, 0}, {3.1f, 0.1f}},
        {{}, {0, 0}, {0.1f, 0.1f}},
        {{{-1, -1}, {1, 2}}, {0, 0.5f}, {2.1f, 3.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        auto* hint = Instantiate(brimful::DrawingTemplates::HintPath)->GetComponent<brimful::Hint>();
        ASSERT_NE(hint, nullptr);
        hint->SetData(c.points);
        EXPECT_EQ(hint->lineRenderer->positionCount(), static_cast<int>(c.points.size()));
        EXPECT_NEAR(hint->boxCollider->Offset().x, c.offset.x, 1e-5f);
        EXPECT_NEAR(hint->boxCollider->Offset().y, c.offset.y, 1e-5f);
        EXPECT_NEAR(hint->boxCollider->Size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(hint->boxCollider->Size().y, c.size.y, 1e-5f);
        EXPECT_TRUE(hint->gameObject()->CompareTag("Hint"));
    }
}

TEST_F(LineTest, LineFallingBelowTheLevelGoesBackWithItsColliders) {
    controller->DrawLine({0, 0, 0});
    controller->DrawLine({1, 0, 0});
    Line* line = controller->CurrentLine();
    controller->SetLinePhysics();
    // Placed just above the lower limit, so that falling for the next frames carries it past.
    line->transform()->SetPosition({0.5f, -19.9f, 0});
    Frames(30);
    EXPECT_FALSE(line->gameObject()->ActiveSelf());
    EXPECT_TRUE(line->colliders.empty());
    EXPECT_EQ(line->transform()->ChildCount(), 0);
    EXPECT_EQ(line->lineRenderer->positionCount(), 0);
    EXPECT_EQ(IdleInPool("line"), 1);
    // One box from the press and one from the single step.
    EXPECT_EQ(IdleInPool("collider"), 2);
    EXPECT_FALSE(log_.HasError(Line::CollidersLeftError));

    // The controller does not put the fallen line back a second time, and a new line reuses it once.
    controller->ClearLines();
    EXPECT_EQ(IdleInPool("line"), 1);
    controller->DrawLine({0, 2, 0});
    EXPECT_EQ(controller->CurrentLine(), line);
    controller->DrawLine({0, 3, 0});
    EXPECT_EQ(controller->Lines().size(), 1u);
}

TEST_F(LineTest, LinePutAwayWithCollidersIsReported) {
    controller->DrawLine({0, 0, 0});
    controller->DrawLine({1, 0, 0});
    Line* line = controller->CurrentLine();
    controller->SetLinePhysics();
    // Going straight to the spawner skips the step that returns the colliders first; the error is
    // logged, yet the picture is still cleared.
    spawner->Unspawn(line->gameObject());
    EXPECT_TRUE(log_.HasError(Line::CollidersLeftError));
    EXPECT_EQ(line->lineRenderer->positionCount(), 0);
}

TEST_F(LineTest, AsHintReportsPointsPositionAndAngleInZeroTo360) {
    auto* line = spawner->Spawn<Line>("line");
    ASSERT_NE(line, nullptr);
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0.5f, 0}};
    line->lineRenderer->SetPositions(points);
    line->transform()->SetPositionAndRotation({2, 1, 0}, Quaternion::Euler(0, 0, -90));
    brimful::LineHint h = line->AsHint();
    // A turn of -90 degrees is reported as 270.
    EXPECT_NEAR(h.rotation, 270.0f, 1e-3f);
    EXPECT_EQ(h.position, (Vector3{2, 1, 0}));
    ASSERT_EQ(h.points.size(), 2u);
    // Points are reported in the line's own frame, untouched by its position and rotation.
    EXPECT_EQ(h.points[1], (Vector2{1, 0.5f}));

    line->Init();
    EXPECT_EQ(line->transform()->Position(), (Vector3{0, 0, 0}));
    EXPECT_NEAR(line->AsHint().rotation, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace drawingtest
