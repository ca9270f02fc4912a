/*
 * Feeds pointer positions to the drawing controller and checks what comes out: preview points,
 * ink, solid lines, hints and the pencils. A DrawLine call starts a line, extends the current one
 * or is refused; SetLinePhysics finishes it as a simulated body, and the next DrawLine then begins
 * another. Ink adds up from stroke to stroke, so tests that draw several compare it with a value
 * noted earlier. Objects are destroyed and sounds updated as frames pass, which is why some checks
 * wait for Frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawingFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/drawing/Hint.h"
#include "game/services/AudioManager.h"
#include "game/util/Spawnable.h"

using namespace engine;
using brimful::DrawController;
using brimful::Line;

namespace drawingtest {
namespace {

using DrawControllerTest = DrawingTest;

TEST_F(DrawControllerTest, PressOnSolidObjectStartsNoLineUntilThePointerLeavesIt) {
    // The box spans -0.5 to 0.5 on both axes, so the presses at 0 and 0.3 are inside it and the
    // one at 1.5 is clear.
    Wall({0, 0}, {1, 1});
    int begun = 0;
    controller->onDrawBegin.Subscribe([&] { ++begun; });

    controller->DrawLine({0, 0, 0});
    controller->DrawLine({0.3f, 0, 0});
    EXPECT_EQ(controller->CurrentLine(), nullptr);
    EXPECT_TRUE(controller->Lines().empty());
    EXPECT_EQ(begun, 0);

    controller->DrawLine({1.5f, 0, 0});
    ASSERT_NE(controller->CurrentLine(), nullptr);
    EXPECT_EQ(begun, 1);
    ASSERT_FALSE(Preview().empty());
    // The line begins at the first free point, not where the press began, so the way out of the
    // object costs no ink.
    EXPECT_EQ(Preview().front(), (Vector3{1.5f, 0, 0}));
    EXPECT_FLOAT_EQ(controller->InkUsed(), 0.0f);
}

TEST_F(DrawControllerTest, WallStopsThePreviewAndSpendsNoInkUntilAStraightStepCanReach) {
    // The wall covers x from 0.9 to 1.1 and y from -1 to 1.
    Wall({1, 0}, {0.2f, 2});
    Drag({0, 0, 0}, {2, 0, 0}, 20);

    const Vector3 last = Preview().back();
    EXPECT_LT(last.x, 0.9f);
    // The steps are 0.1 long. The one to 0.9 would already touch the wall's face, so 0.8 is the
    // last point accepted, and the later steps are tried from there and refused as well.
    EXPECT_NEAR(last.x, 0.8f, 1e-4f);
    const float inkAtWall = controller->InkUsed();
    EXPECT_NEAR(inkAtWall, 0.8f, 1e-4f);
    // The invalid preview runs from the last accepted point to the pointer.
    ASSERT_EQ(InvalidPreview()->positionCount(), 2);
    EXPECT_EQ(InvalidPreview()->GetPosition(0), last);
    EXPECT_EQ(InvalidPreview()->GetPosition(1), (Vector3{2, 0, 0}));

    // Above the wall a straight step from the last accepted point is free again.
    controller->DrawLine({0.8f, 1.5f, 0});
    EXPECT_EQ(Preview().back(), (Vector3{0.8f, 1.5f, 0}));
    // The step goes from (0.8, 0) straight up beside the wall, so it adds exactly its own length
    // of 1.5.
    EXPECT_NEAR(controller->InkUsed(), inkAtWall + 1.5f, 1e-4f);
    EXPECT_EQ(InvalidPreview()->positionCount(), 0);
}

TEST_F(DrawControllerTest, ComingBackOntoTheLastPointAfterARefusedStepAddsNothing) {
    Wall({1, 0}, {0.2f, 2});
    Drag({0, 0, 0}, {0.8f, 0, 0}, 8);
    const Vector3 last = Preview().back();
    const size_t points = Preview().size();
    const size_t colliders = controller->CurrentLine()->colliders.size();
    const float ink = controller->InkUsed();
    for (int i = 0; i < 3; ++i) {
        controller->DrawLine({2, 0, 0});  // refused by the wall
        controller->DrawLine(last);       // a step of length zero from the last accepted point
    }
    EXPECT_EQ(Preview().size(), points);
    EXPECT_EQ(controller->CurrentLine()->colliders.size(), colliders);
    EXPECT_FLOAT_EQ(controller->InkUsed(), ink);
    // The pointer is back on the line: the refused step is no longer shown.
    EXPECT_EQ(InvalidPreview()->positionCount(), 0);
}

TEST_F(DrawControllerTest, RefusedModesShowEveryStepAsInvalid) {
    for (auto mode : {DrawController::DrawMode::InvalidOnly, DrawController::DrawMode::Disabled}) {
        SCOPED_TRACE(static_cast<int>(mode));
        controller->SetDrawMode(mode);
        Drag({0, 0, 0}, {1, 0, 0}, 10);
        EXPECT_FLOAT_EQ(controller->InkUsed(), 0.0f);
        // Ten refused steps still leave two points, since the invalid preview is one straight
        // piece and does not grow with the stroke.
        EXPECT_EQ(InvalidPreview()->positionCount(), 2);
        // Ends the stroke so that the next mode starts with a fresh one.
        controller->SetLinePhysics();
    }
}

TEST_F(DrawControllerTest, MovesOfAtMostTheSegmentLengthAddNoPoint) {
    struct Case {
        float move;
        bool adds;
    };
    float y = 0.0f;
    // The limit is strict: a move of exactly 0.05 adds nothing, while 0.051 does.
    for (Case c : {Case{0.03f, false}, Case{0.05f, false}, Case{0.051f, true}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.move);
        // Each case is drawn one unit above the last, clear of the line finished before it.
        y += 1.0f;
        controller->DrawLine({0, y, 0});
        const size_t before = Preview().size();
        const float ink = controller->InkUsed();
        controller->DrawLine({c.move, y, 0});
        EXPECT_EQ(Preview().size(), before + (c.adds ? 1 : 0));
        EXPECT_NEAR(controller->InkUsed() - ink, c.adds ? c.move : 0.0f, 1e-6f);
        controller->SetLinePhysics();
    }
}

TEST_F(DrawControllerTest, FinishedLineMassFollowsItsLength) {
    struct Case {
        float length;
        int steps;
        float mass;
    };
    // A single tap makes one zero-length step and the lightest line.
    for (Case c : {Case{1.0f, 10, 0.5f}, Case{20.0f, 100, 4.0f}, Case{0.0f, 0, 0.001f}}) {
        SCOPED_TRACE(c.length);
        // Drag divides by its step count, so a tap needs a direct call: zero steps would give 0/0
        // and a point that is not a number.
        if (c.steps == 0)
            controller->DrawLine({-5, 3, 0});
        else
            Drag({-5, 3, 0}, {-5 + c.length, 3, 0}, c.steps);
        // Taken before finishing, because SetLinePhysics clears the current line.
        Line* line = controller->CurrentLine();
        ASSERT_NE(line, nullptr);
        controller->SetLinePhysics();
        EXPECT_EQ(controller->CurrentLine(), nullptr);
        EXPECT_TRUE(line->rb->Simulated());
        // The cases fit half the length held between two bounds: 1 gives 0.5, 20 would give 10 but
        // stops at 4, and a tap gets 0.001 so that the body still has some mass.
        EXPECT_NEAR(line->rb->Mass(), c.mass, 1e-4f);
        // The press makes one box and each step another, so 10 steps give 11.
        EXPECT_EQ(static_cast<int>(line->colliders.size()), c.steps + 1);
        // The line sits at the centre of its points, its picture and colliders around it.
        EXPECT_NEAR(line->transform()->Position().x, -5 + c.length * 0.5f, 1e-4f);
        EXPECT_NEAR(line->lineRenderer->GetPosition(0).x, -c.length * 0.5f, 1e-4f);
        for (auto& box : line->colliders) {
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->Enabled());
            // Even the zero-length box of a tap is given this minimum length, so it has a solid
            // extent.
            EXPECT_GE(box->Size().x, DrawController::LineSegmentLength);
        }
    }
    EXPECT_EQ(controller->Lines().size(), 3u);
}

TEST_F(DrawControllerTest, SegmentCollidersStayDisabledWhileDrawingSoTheLineNeverBlocksItself) {
    // Back and forth over the same ground: every step crosses earlier ones.
    Drag({0, 0, 0}, {1, 0, 0}, 10);
    // No SetLinePhysics comes between the drags, so this continues the same line, and 0.01 higher
    // it overlaps the boxes of the way out.
    Drag({1, 0.01f, 0}, {0, 0.01f, 0}, 10);
    EXPECT_EQ(InvalidPreview()->positionCount(), 0);
    for (auto& box : controller->CurrentLine()->colliders)
        EXPECT_FALSE(box->Enabled());
    controller->SetLinePhysics();
    // The body may move during this frame, and its points are local, so the press below finds the
    // sixth point through TransformPoint.
    Frames(1);
    // A finished line is solid: a new press on it starts nothing.
    controller->DrawLine(controller->Lines().front()->transform()->TransformPoint(
        controller->Lines().front()->lineRenderer->GetPosition(5)));
    EXPECT_EQ(controller->CurrentLine(), nullptr);
}

TEST_F(DrawControllerTest, JellyModeDrawsThickLinesFromTheJellyPool) {
    controller->SetJellyDrawModeMaterial();
    Drag({0, 0, 0}, {1, 0, 0}, 5);
    Line* line = controller->CurrentLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<brimful::Spawnable>()->poolId, "jelly");
    // The height of a segment's box is the line's thickness; the picture is given the same width
    // below, so what is seen matches what is solid.
    EXPECT_FLOAT_EQ(line->colliders.back()->Size().y, DrawController::LineSegmentJellyLength);
    controller->SetLinePhysics();
    EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, DrawController::LineSegmentJellyLength);
    EXPECT_GT(line->colliders.back()->Bounciness(), 0.0f);

    controller->SetDefaultDrawModeMaterial();
    Drag({0, 2, 0}, {1, 2, 0}, 5);
    EXPECT_EQ(controller->CurrentLine()->GetComponent<brimful::Spawnable>()->poolId, "line");
}

TEST_F(DrawControllerTest, LongLineKeepsThousandPointsInItsPictureAndEveryCollider) {
    // Steps of 0.06 are just over the length a move must exceed, so none of the 1200 is dropped.
    constexpr int kSteps = 1200;
    Drag({-30, 5, 0}, {-30 + kSteps * 0.06f, 5, 0}, kSteps);
    Line* line = controller->CurrentLine();
    ASSERT_NE(line, nullptr);
    // The press puts down two points, the ends of its zero-length step, and each of the 1200 moves
    // adds one: 1202 in all.
    EXPECT_EQ(Preview().size(), static_cast<size_t>(kSteps + 2));
    controller->SetLinePhysics();
    // Only the picture is cut to the limit. The boxes are all kept, so the line stays solid along
    // its whole length.
    EXPECT_EQ(line->lineRenderer->positionCount(), DrawController::MaxLinePoints);
    EXPECT_EQ(static_cast<int>(line->colliders.size()), kSteps + 1);
    int enabled = 0;
    for (auto& box : line->colliders)
        enabled += box && box->Enabled() ? 1 : 0;
    EXPECT_EQ(enabled, kSteps + 1);
    Frames(1);
    EXPECT_EQ(static_cast<int>(line->rb->AttachedColliders().size()), kSteps + 1);
}

TEST_F(DrawControllerTest, LineCrossingAHintBoxIsReplacedByTheHintsExactPath) {
    brimful::LineHint h;
    h.position = {-1, 1, 0};
    h.points = {{0, 0}, {1, 0}, {2, 0.5f}};
    int succeeded = 0, hintDrawn = 0, ended = 0;
    controller->Hint(h, [&] { ++succeeded; });
    controller->onHintDrawn.Subscribe([&] { ++hintDrawn; });
    controller->onDrawEnded.Subscribe([&] { ++ended; });
    // This callback runs as soon as the hint is shown, not when it is drawn.
    EXPECT_EQ(succeeded, 1);
    ASSERT_EQ(controller->Hints().size(), 1u);
    SpriteRenderer* pencilHint = Child<SpriteRenderer>(brimful::DrawingTemplates::PencilHintName);
    EXPECT_TRUE(pencilHint->gameObject()->ActiveSelf());

    // A short stroke that only dips into the box's margin below the path.
    Drag({-0.5f, 0.7f, 0}, {-0.5f, 0.97f, 0}, 3);
    // The hint's box reaches 0.05 beyond its path, so its lower edge is at y = 0.95. The stroke
    // ends at 0.97, inside the box but short of the path at y = 1.
    const float ink = controller->InkUsed();
    EXPECT_GT(ink, 0.0f);
    controller->SetLinePhysics();

    EXPECT_EQ(hintDrawn, 1);
    EXPECT_EQ(ended, 1);
    // The hint's path replaces the stroke without further cost: only the ink of the stroke itself
    // counts.
    EXPECT_FLOAT_EQ(controller->InkUsed(), ink);
    EXPECT_TRUE(controller->Hints().empty());
    EXPECT_FALSE(pencilHint->gameObject()->ActiveSelf());
    ASSERT_EQ(controller->Lines().size(), 1u);
    Line* built = controller->Lines().front().Get();
    ASSERT_NE(built, nullptr);
    // Unlike a line drawn by hand, this one is not moved to the centre of its points: it keeps the
    // hint's position and its local points.
    EXPECT_EQ(built->transform()->Position(), (Vector3{-1, 1, 0}));
    ASSERT_EQ(built->lineRenderer->positionCount(), 3);
    EXPECT_EQ(built->lineRenderer->GetPosition(2), (Vector3{2, 0.5f, 0}));
    // Three points give two boxes, as a built line has no zero-length step at its start.
    ASSERT_EQ(built->colliders.size(), 2u);
    EXPECT_TRUE(built->colliders[0]->Enabled());
    // The segments are 1 and about 1.118 long, so the mass is half of 2.118, about 1.059.
    EXPECT_NEAR(built->rb->Mass(), (1.0f + std::sqrt(1.25f)) * 0.5f, 1e-4f);
    EXPECT_TRUE(built->rb->Simulated());
    Frames(1);
    EXPECT_EQ(controller->GetComponentInChildren<brimful::Hint>(true), nullptr);
    // The replaced stroke has to give up its colliders before its line goes back to the pool, or
    // this error is logged.
    EXPECT_FALSE(log_.HasError(Line::CollidersLeftError));

    // The crossing went with the hint: the next line keeps its own path.
    Drag({3, 3, 0}, {4, 3, 0}, 5);
    controller->SetLinePhysics();
    EXPECT_EQ(hintDrawn, 1);
    ASSERT_EQ(controller->Lines().size(), 2u);
    EXPECT_EQ(controller->Lines().back()->colliders.size(), 6u);
}

TEST_F(DrawControllerTest, HintPencilTracesThePathAndClearLinesPutsEverythingBack) {
    brimful::LineHint h;
    h.position = {0, 0, 0};
    h.points = {{0, 0}, {2, 0}};
    controller->Hint(h);
    SpriteRenderer* pencil = Child<SpriteRenderer>(brimful::DrawingTemplates::PencilHintName);
    EXPECT_EQ(pencil->transform()->Position(), (Vector3{0, 0, 0}));
    Frames(50);
    // The pencil set out from the path's first point and has moved towards its second, fading in
    // on the way.
    EXPECT_GT(pencil->transform()->Position().x, 0.2f);
    EXPECT_GT(pencil->color.a, 0.5f);
    controller->TogglePencilHintVisibility(false);
    EXPECT_FALSE(pencil->gameObject()->ActiveSelf());
    controller->TogglePencilHintVisibility(true);
    EXPECT_TRUE(pencil->gameObject()->ActiveSelf());

    Drag({3, 3, 0}, {4, 3, 0}, 5);
    controller->SetLinePhysics();
    controller->ClearLines();
    EXPECT_TRUE(controller->Lines().empty());
    EXPECT_TRUE(controller->Hints().empty());
    EXPECT_FALSE(pencil->gameObject()->ActiveSelf());
    EXPECT_EQ(IdleInPool("line"), 1);
    // The press and five steps made six boxes, and each comes back to its own pool, apart from the
    // line.
    EXPECT_EQ(IdleInPool("collider"), 6);
    EXPECT_FALSE(log_.HasError(Line::CollidersLeftError));
}

TEST_F(DrawControllerTest, PencilFollowsThePointerAndItsScratchFadesWithIt) {
    auto* pencil = Child<SpriteRenderer>(brimful::DrawingTemplates::PencilName);
    auto* scratch = Child<AudioSource>(brimful::DrawingTemplates::PencilName);
    controller->TogglePencil(true);
    Drag({0, 0, 0}, {1, 0, 0}, 5);
    EXPECT_EQ(pencil->transform()->Position(), (Vector3{1, 0, 0}));
    EXPECT_TRUE(controller->IsDrawing());
    // The volume moves towards its goal frame by frame: above 0.8 after these 5 frames, and almost
    // 0 after the 20 that follow the end of the stroke.
    Frames(5);
    EXPECT_GT(scratch->volume, 0.8f);
    controller->SetLinePhysics();
    controller->TogglePencil(false);
    EXPECT_FALSE(controller->IsDrawing());
    Frames(20);
    EXPECT_FLOAT_EQ(pencil->color.a, 0.0f);
    EXPECT_LT(scratch->volume, 0.01f);
}

// The pencil's scratch has a source of its own: it follows the sound player's effects switch.
TEST_F(DrawControllerTest, ThePencilsScratchIsSilentWhileTheEffectsAreMuted) {
    auto* scratch = Child<AudioSource>(brimful::DrawingTemplates::PencilName);
    auto* audio = GameObject::Create("AudioManager")->AddComponent<brimful::AudioManager>();
    audio->MuteSFX();
    controller->TogglePencil(true);
    Drag({0, 0, 0}, {1, 0, 0}, 5);
    // The mute switch is picked up as a frame passes, so it also takes effect on a stroke already
    // under way.
    Frames(1);
    EXPECT_TRUE(scratch->mute);
    audio->UnmuteSFX();
    Frames(1);
    EXPECT_FALSE(scratch->mute);
}

// The previews and pencils are held by handles: once destroyed they are left out, and drawing, finishing,
// hints and the per-frame sound go on without them.
TEST_F(DrawControllerTest, DestroyedPartsAreLeftOut) {
    for (std::string_view name :
         {brimful::DrawingTemplates::PreviewName, brimful::DrawingTemplates::InvalidPreviewName,
          brimful::DrawingTemplates::PencilName, brimful::DrawingTemplates::PencilHintName})
        Destroy(controller->transform()->Find(name)->gameObject());
    // The objects are gone once this frame has passed, so everything below runs with empty
    // handles.
    Frames(1);
    int ended = 0;
    controller->onDrawEnded.Subscribe([&] { ++ended; });

    controller->SetJellyDrawModeMaterial();
    controller->SetInkColor(Color::Red());
    controller->TogglePencil(true);
    Drag({0, 0, 0}, {1, 0, 0}, 5);
    controller->SetDrawMode(DrawController::DrawMode::Disabled);
    Frames(2);
    controller->SetLinePhysics();
    controller->TogglePencil(false);
    brimful::LineHint h;
    h.points = {{0, 2}, {1, 2}};
    controller->Hint(h);
    controller->TogglePencilHintVisibility(true);
    Frames(2);
    controller->ClearLines();
    // Finishing reports the end once, even though the mode was set to Disabled in mid-stroke;
    // showing a hint and clearing the lines do not report one.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(controller->Lines().empty());
    EXPECT_TRUE(controller->Hints().empty());
}

}  // namespace
}  // namespace drawingtest
