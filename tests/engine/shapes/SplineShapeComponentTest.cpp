/*
 * Tests how a spline's points become a physics collider and a drawn mesh, and when each of the two
 * is rebuilt. Make puts a controller, a renderer and a collider component on one object; the tests
 * then edit the controller's spline, call GenerateCollider, Bake or SetUpdateCollider, run frames
 * and read back the generated collider, the mesh or a captured picture. GenerationCount shows
 * whether a rebuild took place, and the shared log shows warnings and errors. Order matters
 * throughout: some changes must show at once, others only after a frame or a Refresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderTest.h"
#include "engine/render/Texture.h"
#include "engine/shapes/SplineShapeCollider.h"
#include "engine/shapes/SplineShapeController.h"
#include "engine/shapes/SplineShapeRenderer.h"

namespace {

using namespace engine;

// A headless engine with a picture of 96 × 128 pixels; shapes are made on objects of their own.
class SplineShapeComponentTest : public rendertest::RenderTest {
protected:
    // Plain pointers to the object and two of its components, kept for convenience; the struct
    // frees nothing.
    struct Shape {
        GameObject* go;
        SplineShapeController* controller;
        SplineShapeCollider* collider;
    };
    // Appends the points one by one at the current count, so their order is kept. No collider is
    // generated here: a test has to ask for it by GenerateCollider, Bake or SetUpdateCollider.
    Shape Make(const std::vector<Vector2>& pts, bool closed, const char* name = "Shape") {
        GameObject* go = GameObject::Create(name);
        auto* controller = go->AddComponent<SplineShapeController>();
        controller->spline.SetClosed(closed);
        for (const Vector2& p : pts)
            controller->spline.InsertPointAt(controller->spline.GetPointCount(), {p.x, p.y, 0});
        go->AddComponent<SplineShapeRenderer>();
        auto* collider = go->AddComponent<SplineShapeCollider>();
        return {go, controller, collider};
    }
    // Reads a chain's points or a polygon's first path, whichever the collider turns out to be. A
    // null collider fails both casts and gives an empty list, as does a polygon without paths.
    static std::vector<Vector2> Points(Collider2D* c) {
        if (auto* e = dynamic_cast<EdgeCollider2D*>(c)) return e->Points();
        if (auto* p = dynamic_cast<PolygonCollider2D*>(c))
            return p->PathCount() ? p->GetPath(0) : std::vector<Vector2>{};
        return {};
    }
};

TEST_F(SplineShapeComponentTest, OpenSplineGivesAChainAndClosedOneAPolygon) {
    const std::vector<Vector2> pts = {{-2, 0}, {0, 1}, {2, 0}};
    Shape open = Make(pts, false);
    ASSERT_TRUE(open.collider->GenerateCollider());
    auto* chain = dynamic_cast<EdgeCollider2D*>(open.collider->GeneratedCollider());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->Points(), pts);
    EXPECT_FALSE(chain->Closed());

    Shape closed = Make(pts, true);
    ASSERT_TRUE(closed.collider->GenerateCollider());
    auto* poly = dynamic_cast<PolygonCollider2D*>(closed.collider->GeneratedCollider());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetPath(0), pts);
    // The closed shape must have made its polygon directly, without leaving a chain on the object.
    EXPECT_EQ(closed.go->GetComponent<EdgeCollider2D>(), nullptr);

    // Closing the open spline swaps the chain it made for a polygon.
    open.controller->spline.SetClosed(true);
    open.collider->GenerateCollider();
    Frames(1);
    EXPECT_EQ(open.go->GetComponent<EdgeCollider2D>(), nullptr);
    ASSERT_NE(open.go->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_EQ(open.go->GetComponent<PolygonCollider2D>()->GetPath(0), pts);
    EXPECT_EQ(log_.Count(Log::Level::Warning), 0);
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);
}

TEST_F(SplineShapeComponentTest, ColliderOfACurveLiesOnTheCurve) {
    Shape s = Make({{-2, 0}, {2, 0}}, false);
    Spline& spline = s.controller->spline;
    spline.SetTangentMode(0, ShapeTangentMode::Broken);
    spline.SetRightTangent(0, {1, 2, 0});
    spline.SetTangentMode(1, ShapeTangentMode::Broken);
    spline.SetLeftTangent(1, {-1, 2, 0});
    s.collider->offset = 0.1f;
    s.collider->GenerateCollider();
    const std::vector<Vector2> pts = Points(s.collider->GeneratedCollider());
    // The spline has only two points of its own, so more than eight show that the curve between
    // them was sampled.
    ASSERT_GT(pts.size(), 8u);
    for (const Vector2& p : pts) {
        // Distance to the curve, searched along it.
        float best = 1e9f;
        // Tries 2001 places from 0 to 1 along the only segment and keeps the nearest. That
        // distance has to equal the offset of 0.1 to within 0.002.
        for (int i = 0; i <= 2000; ++i)
            best = std::min(best, Vector2::Distance(p, spline.Evaluate(0, i / 2000.0f)));
        EXPECT_NEAR(best, 0.1f, 2e-3f) << p.x << "," << p.y;
        // An offset to the inner side would be just as far from the curve but would put the ends
        // below y = 0, so the sign of y tells the sides apart.
        EXPECT_GT(p.y, -1e-4f);  // pushed to the outer side, the top of this arch
    }
}

TEST_F(SplineShapeComponentTest, ContinuousUpdateFollowsThePoints) {
    Shape s = Make({{-2, 0}, {2, 0}}, false);
    s.collider->SetUpdateCollider(true);
    // Checked before any frame has run: switching the update on builds the collider inside the
    // call.
    EXPECT_EQ(s.collider->GenerationCount(), 1);  // built at once
    Frames(3);
    EXPECT_EQ(s.collider->GenerationCount(), 1);  // nothing changed, nothing rebuilt
    s.controller->spline.SetPosition(1, {2, 1, 0});
    // Index 2 equals the point count, so this appends.
    s.controller->spline.InsertPointAt(2, {3, 1, 0});
    Frames(1);
    EXPECT_EQ(s.collider->GenerationCount(), 2);  // two edits, one rebuild
    EXPECT_EQ(Points(s.collider->GeneratedCollider()), (std::vector<Vector2>{{-2, 0}, {2, 1}, {3, 1}}));
    // The collider's own settings count as changes too.
    s.collider->edgeRadius = 0.05f;
    Frames(1);
    EXPECT_EQ(s.collider->GenerationCount(), 3);
    EXPECT_FLOAT_EQ(dynamic_cast<EdgeCollider2D*>(s.collider->GeneratedCollider())->EdgeRadius(), 0.05f);
}

TEST_F(SplineShapeComponentTest, BakeKeepsMeshAndColliderAsBuilt) {
    Shape s = Make({{-2, 0}, {2, 0}}, false);
    s.collider->SetUpdateCollider(true);
    ASSERT_TRUE(s.collider->Bake());
    EXPECT_FALSE(s.collider->UpdateCollider());
    EXPECT_TRUE(s.controller->IsBaked());
    // A copy, not a reference, so the later comparisons are with the mesh as it was when baked.
    const std::vector<Vector3> mesh = s.controller->Geometry().edge.vertices;
    s.controller->spline.SetPosition(1, {2, 3, 0});
    Frames(3);
    // One build came from SetUpdateCollider and one from Bake; the moved point and the three
    // frames add none.
    EXPECT_EQ(s.collider->GenerationCount(), 2);
    EXPECT_EQ(Points(s.collider->GeneratedCollider()), (std::vector<Vector2>{{-2, 0}, {2, 0}}));
    EXPECT_EQ(s.controller->Geometry().edge.vertices, mesh);
    // Following the spline again brings both up to date.
    s.collider->SetUpdateCollider(true);
    // No frame runs in between, so the call itself must rebuild the collider from the point moved
    // while baked.
    EXPECT_EQ(Points(s.collider->GeneratedCollider()), (std::vector<Vector2>{{-2, 0}, {2, 3}}));
    EXPECT_NE(s.controller->Geometry().edge.vertices, mesh);
}

TEST_F(SplineShapeComponentTest, UpdateForOneFrameFreezesTheColliderButNotThePicture) {
    // The way a pipe builds its body: follow the spline for one frame, then keep the collider.
    Shape s = Make({{0, 0}, {1, 0}}, false);
    s.collider->SetUpdateCollider(true);
    s.controller->spline.SetPosition(1, {2, 0, 0});
    Frames(1);
    // Switching off must keep the collider from the last frame, with its end at x = 2, rather than
    // drop or rebuild it.
    s.collider->SetUpdateCollider(false);
    EXPECT_EQ(Points(s.collider->GeneratedCollider()), (std::vector<Vector2>{{0, 0}, {2, 0}}));
    s.controller->spline.SetPosition(1, {5, 0, 0});
    Frames(2);
    EXPECT_EQ(Points(s.collider->GeneratedCollider()), (std::vector<Vector2>{{0, 0}, {2, 0}}));
    // The mesh still reaches the new end at x = 5, which is where this differs from Bake: there
    // the mesh stays as built too.
    EXPECT_NEAR(s.controller->Geometry().edge.Bounds().max().x, 5.0f, 1e-4f);
}

TEST_F(SplineShapeComponentTest, TooFewPointsGiveAColliderWithoutShapes) {
    Shape s = Make({{1, 1}}, true);
    s.collider->SetUpdateCollider(true);
    Frames(2);
    // This pointer is used to the end of the test, so the component must fill and empty the same
    // collider object; replacing it would leave c dangling.
    Collider2D* c = s.collider->GeneratedCollider();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ShapeCount(), 0);
    EXPECT_TRUE(log_.Contains("Spline shape Shape gives no collider: its curve has too few points"));
    // The controller's message follows the point count in its wording, and both messages are no
    // errors: the error count below stays at zero.
    EXPECT_TRUE(log_.Contains("Spline shape Shape has 1 point; a closed spline needs 3 to be drawn"));
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);
    // Points added later reach the collider.
    s.controller->spline.InsertPointAt(1, {2, 1, 0});
    s.controller->spline.InsertPointAt(2, {2, 2, 0});
    Frames(2);
    EXPECT_EQ(Points(c).size(), 3u);
    EXPECT_GT(c->ShapeCount(), 0);
    // An emptied spline empties the collider again.
    s.controller->spline.Clear();
    Frames(1);
    EXPECT_EQ(c->ShapeCount(), 0);
}

TEST_F(SplineShapeComponentTest, ColliderWithoutControllerSaysSoOnce) {
    auto* go = GameObject::Create("Lonely");
    auto* collider = go->AddComponent<SplineShapeCollider>();
    collider->SetUpdateCollider(true);
    Frames(3);
    // Asking directly fails too, yet the three frames and this call together log a single error.
    EXPECT_FALSE(collider->GenerateCollider());
    EXPECT_EQ(collider->GeneratedCollider(), nullptr);
    EXPECT_EQ(log_.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log_.HasError("SplineShapeCollider on Lonely has no SplineShapeController"));
    // A controller added afterwards is picked up by the next update.
    auto* controller = go->AddComponent<SplineShapeController>();
    controller->spline.InsertPointAt(0, {0, 0, 0});
    controller->spline.InsertPointAt(1, {1, 0, 0});
    Frames(1);
    ASSERT_NE(collider->GeneratedCollider(), nullptr);
    EXPECT_EQ(Points(collider->GeneratedCollider()).size(), 2u);
    // The earlier error is still the only one, so recovering adds none.
    EXPECT_EQ(log_.Count(Log::Level::Error), 1);
}

TEST_F(SplineShapeComponentTest, ProfileChangesShowWhenSetOrRefreshed) {
    Shape s = Make({{0, 0}, {2, 0}}, false);
    auto profile = std::make_shared<SplineShapeProfile>();
    profile->edgeWidth = 1.0f;
    s.controller->profile = profile;
    // The strip runs level, so the height of its bounds is the edge width. No frame has run:
    // setting the profile already shows in the next call to Geometry.
    EXPECT_NEAR(s.controller->Geometry().edge.Bounds().height, 1.0f, 1e-5f);
    profile->edgeWidth = 2.0f;  // edited in place: seen after Refresh
    EXPECT_NEAR(s.controller->Geometry().edge.Bounds().height, 1.0f, 1e-5f);
    s.controller->Refresh();
    EXPECT_NEAR(s.controller->Geometry().edge.Bounds().height, 2.0f, 1e-5f);
    s.controller->profile = nullptr;  // back to the default profile
    EXPECT_NEAR(s.controller->Geometry().edge.Bounds().height,
                SplineShapeController::DefaultProfile().edgeWidth, 1e-5f);
}

TEST_F(SplineShapeComponentTest, BallsRestOnGeneratedColliders) {
    // Falls by 0.5 over 5 units on each side, a slope of 0.1, with its lowest point in the middle.
    Shape ground = Make({{-5, 0}, {0, -0.5f}, {5, 0}}, false, "Ground");
    ground.collider->Bake();
    Shape block = Make({{2, 2}, {4, 2}, {4, 3}, {2, 3}}, true, "Block");
    block.collider->Bake();
    auto ball = [](Vector2 at) {
        auto* go = GameObject::Create("Ball");
        go->transform()->SetPosition({at.x, at.y, 0});
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        return go;
    };
    GameObject* onGround = ball({-2.5f, 2});
    GameObject* onBlock = ball({3, 5});
    // The ground slopes down to x = 0: the ball rolls along it, never through it.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const Vector3 p = onGround->transform()->Position();
        // The height of the ground under the ball: at x = -2.5 it is -0.5 + 0.25 = -0.25.
        const float groundY = -0.5f + 0.1f * std::fabs(p.x);
        // A resting ball's centre is about its radius of 0.25 above the ground, so 0.2 leaves 0.05
        // for the solver to sink in. ASSERT stops at the first bad frame instead of reporting all
        // that follow.
        ASSERT_GT(p.y, groundY + 0.2f) << "frame " << i;
    }
    EXPECT_LT(onGround->transform()->Position().y, 0.1f);  // it did land
    // The block's top is at y = 3, and the radius adds 0.25.
    EXPECT_NEAR(onBlock->transform()->Position().y, 3.25f, 0.02f);
}

TEST_F(SplineShapeComponentTest, PictureShowsFillTilesAndEdge) {
    // The picture of 96 × 128 pixels thus shows 6 × 8 units, so the points sampled below, out to x
    // = 2.2, lie on it.
    Camera* cam = MakeCamera(4);  // 16 pixels per unit
    cam->backgroundColor = Color::Black();
    // Red in the bottom-left and top-right quarters. (The software renderer rounds texture coordinates to
    // whole texels, so the texture has more than two of them.)
    auto checker = Texture::Create(32, 32);
    // The integer divisions number the 16-texel quarters: (0, 0) sums to 0 and is red, (16, 0) to
    // 1 and is green, (16, 16) to 2 and is red again.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            checker->SetPixel(x, y,
                              (x / 16 + y / 16) % 2 ? Color32{0, 255, 0, 255} : Color32{255, 0, 0, 255});
    checker->SetFilter(FilterMode::Point);
    auto profile = std::make_shared<SplineShapeProfile>();
    profile->fillTexture = checker;
    profile->fillTileSize = 1.0f;
    profile->edgeWidth = 0.5f;
    // With these values the strip covers 1.5 to 2.0 on each side of the square, which is why 1.7
    // is sampled for blue and 2.2 for the background.
    profile->edgeOffset = 0.5f;
    profile->edgeColor = Color::Blue();
    Shape s = Make({{-1.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}}, true);
    s.controller->profile = profile;
    Frames(1);
    auto shot = device_->CapturePicture();
    // Reads the captured pixel under a world position; the casts drop the fraction. The position
    // must lie on the picture.
    auto at = [&](float x, float y) {
        const Vector3 p = cam->WorldToScreenPoint({x, y, 0});
        return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // The checker repeats every world unit.
    EXPECT_EQ(at(0.25f, 0.25f), red);
    EXPECT_EQ(at(0.75f, 0.25f), green);
    // Tiles go on to the left of zero without mirroring: -0.75 is a quarter into its tile, so red,
    // while -0.25 below is three quarters in.
    EXPECT_EQ(at(-0.75f, 0.25f), red);
    EXPECT_EQ(at(1.25f, 1.25f), red);
    EXPECT_EQ(at(-0.25f, -0.75f), green);
    EXPECT_EQ(at(-0.25f, -1.25f), red);
    // The strip lies outside the area, and nothing beyond it.
    EXPECT_EQ(at(1.7f, 0.1f), blue);
    EXPECT_EQ(at(0.1f, -1.7f), blue);
    EXPECT_EQ(at(2.2f, 0.1f), black);
    // The bounds include the strip as well as the filled square: from -2 to 2, so 4 wide instead
    // of 3.
    const Rect bounds = s.go->GetComponent<SplineShapeRenderer>()->WorldBounds();
    EXPECT_NEAR(bounds.x, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.width, 4.0f, 1e-4f);
}

}  // namespace
