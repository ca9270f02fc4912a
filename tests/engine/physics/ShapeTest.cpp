#include <array>
#include <cmath>

#include "PhysicsTest.h"
#include "engine/core/Random.h"
#include "engine/physics/ConvexDecomposer.h"

namespace physicstest {
namespace {

class ShapeTest : public PhysicsTest {};

// Edge chains collide from both sides: a ball thrown up from below stops under the line, one dropped
// from above rests on it.
TEST_F(ShapeTest, EdgeChainsCollideFromBothSides) {
    for (bool closed : {false, true}) {
        GameObject* g = Object(closed ? "loop" : "line", {0, 0});
        auto* edge = g->AddComponent<EdgeCollider2D>();
        edge->SetClosed(closed);
        if (closed)
            edge->SetPoints(std::vector<Vector2>{{-5, 0}, {5, 0}, {5, -8}, {-5, -8}});
        else
            edge->SetPoints(std::vector<Vector2>{{-5, 0}, {0, 0.01f}, {5, 0}});
        auto* below = Ball("below", {0.5f, -2}, 0.1f);
        below->AttachedRigidbody()->SetVelocity({0, 12});
        auto* above = Ball("above", {-0.5f, 1}, 0.1f);
        float highest = -100;
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            highest = std::max(highest, Y(below));
        }
        EXPECT_LT(highest, -0.05f) << (closed ? "loop" : "line");
        EXPECT_NEAR(Y(above), 0.1f, 0.03f) << (closed ? "loop" : "line");
        for (GameObject* go : {g, below->gameObject(), above->gameObject()})
            DestroyImmediate(go);
    }
}

// A small fast drop does not pass through a thin wall.
TEST_F(ShapeTest, FastDropDoesNotTunnel) {
    Wall("wall", {0, 0}, {0.05f, 4});
    auto* drop = Ball("drop", {-2, 0}, 0.08f);
    drop->AttachedRigidbody()->SetGravityScale(0);
    drop->AttachedRigidbody()->SetVelocity({200, 0});
    Frames(20);
    EXPECT_LT(X(drop), 0.0f);
}

// A U-shaped body rests flat on the ground, and a ball dropped into it lands inside the hollow, not on
// top of a convex hull.
TEST_F(ShapeTest, ConcaveBodyRestsAndHoldsBall) {
    Wall("ground", {0, -0.5f}, {20, 1});
    GameObject* cup = Object("cup", {0, 0.5f});
    Body(cup);
    auto* poly = cup->AddComponent<PolygonCollider2D>();
    poly->SetPoints(std::vector<Vector2>{
        {-1, 0}, {1, 0}, {1, 1}, {0.6f, 1}, {0.6f, 0.3f}, {-0.6f, 0.3f}, {-0.6f, 1}, {-1, 1}});
    Frames(5);
    EXPECT_GE(poly->ShapeCount(), 2);
    auto* ball = Ball("ball", {0, 2}, 0.2f);
    Frames(250);
    EXPECT_NEAR(cup->transform()->Position().y, 0.0f, 0.03f);
    EXPECT_NEAR(std::remainder(cup->transform()->EulerAngles().z, 360.0f), 0.0f, 1.0f);
    EXPECT_NEAR(Y(ball), 0.5f, 0.04f);  // hollow floor at 0.3 + radius
    // The hollow is empty space for queries too.
    std::array<Collider2D*, 4> out{};
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.8f}, out, LayerMask::Bit(0)), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0.8f}, out, LayerMask::Bit(0)), 1);
}

// Paths inside others are holes; several paths make one collider.
TEST_F(ShapeTest, PolygonPathsNestAsHoles) {
    auto* poly = Object("frame", {0, 0})->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(2);
    poly->SetPath(0, std::vector<Vector2>{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    poly->SetPath(1, std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    std::array<Collider2D*, 2> out{};
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, out), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}, out), 1);
    // Changing a path at run time rebuilds the shapes.
    poly->SetPathCount(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, out), 1);
    EXPECT_EQ(poly->ShapeCount(), 1);
}

TEST_F(ShapeTest, ShapeChangesAtRunTimeRebuild) {
    auto* circle = Object("c", {0, 0})->AddComponent<CircleCollider2D>();
    circle->SetRadius(1);
    EXPECT_NEAR(circle->Bounds().width, 2.0f, 1e-4f);
    circle->SetRadius(2);
    EXPECT_NEAR(circle->Bounds().width, 4.0f, 1e-4f);
    circle->SetOffset({3, 0});
    EXPECT_NEAR(circle->Bounds().center().x, 3.0f, 1e-4f);
    // Scale counts, at the next step.
    circle->transform()->SetLocalScale({2, 1, 1});
    Frames(1);
    EXPECT_NEAR(circle->Bounds().width, 8.0f, 1e-4f);
    EXPECT_NEAR(circle->Bounds().center().x, 6.0f, 1e-4f);
    // Moving an object without a body moves its shape.
    circle->transform()->SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(circle->Bounds().center().x, 16.0f, 1e-4f);
    // Scaled and moved together, then moved again: the shape stays around the object.
    circle->transform()->SetLocalScale({1, 1, 1});
    circle->transform()->SetPosition({20, 0, 0});
    Frames(1);
    circle->transform()->SetPosition({30, 0, 0});
    Frames(1);
    EXPECT_NEAR(circle->Bounds().center().x, 33.0f, 1e-4f);
    auto* box = Object("b", {0, 0})->AddComponent<BoxCollider2D>();
    box->SetSize({2, 4});
    EXPECT_NEAR(box->Bounds().height, 4.0f, 0.03f);
    // A body moved by game code and reshaped before the next step keeps its shape on itself.
    auto* ball = Ball("ball", {0, 10}, 0.5f);
    ball->AttachedRigidbody()->SetGravityScale(0);
    Frames(1);
    ball->transform()->SetPosition({-10, 10, 0});
    ball->SetRadius(1);
    EXPECT_GT(ball->ShapeCount(), 0);  // rebuilt now, before the body follows its transform
    Frames(1);
    EXPECT_NEAR(ball->Bounds().center().x, -10.0f, 1e-4f);
    EXPECT_NEAR(ball->Bounds().width, 2.0f, 1e-4f);
}

// A circle's box follows its body's turn about the body's origin and goes with its shape (a collider
// switched off has an empty box at its object); another collider on the body leaves it alone.
TEST_F(ShapeTest, ACircleBoxFollowsItsBodysTurnAndGoesWithItsShape) {
    GameObject* go = Object("turning", {2, 0});
    Body(go)->SetGravityScale(0);
    go->transform()->SetRotation(Quaternion::FromZ(90));
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetOffset({1, 0});
    Frames(1);
    Rect box = circle->Bounds();
    EXPECT_NEAR(box.center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(box.center().y, 1.0f, 1e-4f);
    EXPECT_NEAR(box.width, 1.0f, 1e-4f);
    circle->SetEnabled(false);
    box = circle->Bounds();
    EXPECT_EQ(circle->ShapeCount(), 0);
    EXPECT_NEAR(box.center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(box.center().y, 0.0f, 1e-4f);
    EXPECT_EQ(box.width, 0.0f);
    circle->SetEnabled(true);
    EXPECT_NEAR(circle->Bounds().center().y, 1.0f, 1e-4f);
    auto* square = go->AddComponent<BoxCollider2D>();
    square->SetSize({4, 4});
    EXPECT_NEAR(circle->Bounds().width, 1.0f, 1e-4f);
    EXPECT_NEAR(square->Bounds().width, 4.0f, 0.03f);
}

// Input the simulation would abort on is welded or dropped with a warning, never passed on.
TEST_F(ShapeTest, DegenerateInputIsCleanedAndLogged) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        int minShapes;
        const char* logged;  // fragment of the warning, or "" for none
    };
    const Case polygons[] = {
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0, "no area"},
        {"all one point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0, "no area"},
        {"two points", {{0, 0}, {1, 0}}, 0, "fewer than 3 points"},
        {"near duplicates", {{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {1, 1.0001f}, {0, 1}}, 1, ""},
        {"sliver", {{0, 0}, {1, 0}, {0.5f, 0.00001f}}, 0, "no area"},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 2, ""},
        {"twelve corners", {}, 2, ""},
    };
    for (const Case& c : polygons) {
        log_.Clear();
        auto* poly = Object(c.name, {0, 0})->AddComponent<PolygonCollider2D>();
        std::vector<Vector2> pts = c.points;
        if (pts.empty())
            for (int i = 0; i < 12; ++i)
                pts.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
        poly->SetPoints(pts);
        EXPECT_GE(poly->ShapeCount(), c.minShapes) << c.name;
        if (c.minShapes == 0) {
            EXPECT_EQ(poly->ShapeCount(), 0) << c.name;
        }
        if (*c.logged) {
            EXPECT_TRUE(log_.Contains(c.logged)) << c.name;
            EXPECT_TRUE(log_.Contains(std::string("PolygonCollider2D on ") + c.name)) << c.name;
        } else {
            EXPECT_EQ(log_.Count(Log::Level::Warning), 0) << c.name;
        }
    }
    const Case chains[] = {
        {"chain near duplicates", {{0, 0}, {0.002f, 0}, {1, 0}, {1, 0.004f}, {2, 0}}, 1, "welded 2 point(s)"},
        {"chain one point", {{0, 0}, {0.001f, 0.001f}}, 0, "fewer than 2 distinct points"},
    };
    for (const Case& c : chains) {
        log_.Clear();
        auto* edge = Object(c.name, {0, 0})->AddComponent<EdgeCollider2D>();
        edge->SetPoints(c.points);
        EXPECT_GE(edge->ShapeCount(), c.minShapes) << c.name;
        EXPECT_TRUE(log_.Contains(c.logged)) << c.name;
        EXPECT_TRUE(log_.Contains(std::string("EdgeCollider2D on ") + c.name)) << c.name;
    }
    // A closed chain whose last point repeats the first.
    log_.Clear();
    auto* loop = Object("loop", {0, 0})->AddComponent<EdgeCollider2D>();
    loop->SetClosed(true);
    loop->SetPoints(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    EXPECT_EQ(loop->ShapeCount(), 2);
    EXPECT_TRUE(log_.Contains("welded 1 point(s)"));
    Frames(2);
}

// Random outlines of any size, scale and order: nothing reaches the simulation that it aborts on.
TEST_F(ShapeTest, RandomOutlinesNeverCrash) {
    Random::Seed(77);
    log_.Clear();
    for (int i = 0; i < 150; ++i) {
        float size = i % 3 == 0 ? 0.01f : (i % 3 == 1 ? 0.1f : 3.0f);
        int n = Random::Range(1, 14);
        std::vector<Vector2> pts;
        for (int k = 0; k < n; ++k)
            pts.push_back({Random::Range(-size, size), Random::Range(-size, size)});
        if (i % 5 == 0 && n > 1) pts[1] = pts[0] + Vector2{0.001f, 0};
        GameObject* go = Object(Numbered("r", i), {Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 50.0f)});
        if (i % 2 == 0) Body(go);
        if (i % 4 < 2) {
            go->AddComponent<PolygonCollider2D>()->SetPoints(pts);
        } else {
            auto* e = go->AddComponent<EdgeCollider2D>();
            e->SetClosed(i % 8 < 4);
            e->SetPoints(pts);
        }
        if (i % 7 == 0) go->transform()->SetLocalScale({0.01f, 0.01f, 1});
    }
    Frames(5);
    SUCCEED();
}

TEST_F(ShapeTest, NonFiniteInputIsRefused) {
    float nan = std::nanf("");
    auto* edge = Object("Edge", {0, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints(std::vector<Vector2>{{0, 0}, {nan, 1}});
    EXPECT_TRUE(log_.HasError("EdgeCollider2D on Edge: refused a non-finite point"));
    EXPECT_EQ(edge->PointCount(), 2);  // the old points stay
    EXPECT_EQ(edge->Points()[1].x, 0.5f);
    auto* poly = Object("Poly", {0, 0})->AddComponent<PolygonCollider2D>();
    poly->SetPath(0, std::vector<Vector2>{{0, 0}, {1, 0}, {1, INFINITY}});
    EXPECT_TRUE(log_.HasError("PolygonCollider2D on Poly: refused a non-finite point in path 0"));
    EXPECT_EQ(poly->ShapeCount(), 1);
    auto* circle = Ball("Ball", {0, 0}, 0.5f);
    circle->SetRadius(nan);
    EXPECT_TRUE(log_.HasError("CircleCollider2D on Ball: refused a non-finite radius"));
    EXPECT_EQ(circle->Radius(), 0.5f);
    Rigidbody2D* rb = circle->AttachedRigidbody();
    rb->SetVelocity({nan, 0});
    EXPECT_TRUE(log_.HasError("Rigidbody2D on Ball: refused a non-finite velocity"));
    rb->AddForce({0, nan}, ForceMode2D::Impulse);
    EXPECT_TRUE(log_.HasError("Rigidbody2D on Ball: refused a non-finite force"));
    rb->SetPosition({nan, nan});
    EXPECT_TRUE(log_.HasError("Rigidbody2D on Ball: refused a non-finite position"));
    Frames(2);
    EXPECT_TRUE(std::isfinite(rb->Position().x));
    EXPECT_TRUE(std::isfinite(rb->Velocity().y));
}

// Finite extremes (a scale or position of 1e19 to 3e38, as a damaged level holds) used to abort the
// simulation (polygon set-up, mass data, body placement, the time-of-impact separation) or throw out of
// the clipping; each is now dropped with a warning naming the object, and the world steps on.
TEST_F(ShapeTest, FiniteExtremesAreDroppedBeforeTheSimulation) {
    enum class Kind { Box, Concave, Circle, ThickLine, Line };
    struct Case {
        const char* name;
        Kind kind;
        bool dynamic;
        Vector2 position;
        Vector2 scale;
        float local;  // the collider's own points are this far out
        const char* logged;
    };
    const Case cases[] = {
        {"scaled box body",
         Kind::Box,
         true,
         {0, 0},
         {1e30f, 1e30f},
         1,
         "dropped a polygon beyond the world's extent"},
        {"wide box", Kind::Box, false, {0, -2}, {1e19f, 1}, 1, "dropped a polygon beyond the world's extent"},
        {"far box", Kind::Box, false, {3e38f, -3e38f}, {1, 1}, 1, "its body lies beyond the world's extent"},
        {"far box body", Kind::Box, true, {1e38f, 0}, {1, 1}, 1, "its body lies beyond the world's extent"},
        {"wide outline",
         Kind::Concave,
         false,
         {0, -3},
         {1e19f, 1},
         1,
         "dropped 1 path(s) beyond the world's extent"},
        {"far outline",
         Kind::Concave,
         false,
         {0, 0},
         {1, 1},
         1e30f,
         "dropped 1 path(s) beyond the world's extent"},
        {"scaled circle body", Kind::Circle, true, {0, 0}, {3e38f, 3e38f}, 1, "dropped a circle beyond"},
        {"far circle", Kind::Circle, false, {0, 0}, {1, 1}, 1e38f, "dropped a circle beyond"},
        {"scaled thick line",
         Kind::ThickLine,
         false,
         {0, 0},
         {3e38f, 3e38f},
         1,
         "thicker than the world's extent"},
        {"far line", Kind::Line, false, {0, 0}, {1, 1}, 1e38f, "a point beyond the world's extent"},
    };
    // Something to fall onto whatever is left, so that contacts and time of impact run too.
    Ball("falling ball", {0.2f, 3}, 0.3f);
    for (const Case& c : cases) {
        log_.Clear();
        GameObject* item = Object(c.name, c.position);
        item->transform()->SetLocalScale({c.scale.x, c.scale.y, 1});
        // The collider sits on a part of the item, as the triggers of a glass do.
        GameObject* part = Object("part", {0, 0}, 0, item->transform());
        part->transform()->SetLocalPosition({0, 0, 0});
        if (c.dynamic) Body(item);
        const float d = c.local;
        Collider2D* collider = nullptr;
        switch (c.kind) {
            case Kind::Box: {
                auto* box = part->AddComponent<BoxCollider2D>();
                box->SetSize({d, d});
                collider = box;
                break;
            }
            case Kind::Concave: {
                auto* poly = part->AddComponent<PolygonCollider2D>();
                poly->SetPoints(
                    std::vector<Vector2>{{0, 0}, {2 * d, 0}, {2 * d, d}, {d, d}, {d, 2 * d}, {0, 2 * d}});
                collider = poly;
                break;
            }
            case Kind::Circle: {
                auto* circle = part->AddComponent<CircleCollider2D>();
                circle->SetRadius(0.5f);
                circle->SetOffset({d, 0});
                collider = circle;
                break;
            }
            case Kind::ThickLine:
            case Kind::Line: {
                auto* edge = part->AddComponent<EdgeCollider2D>();
                if (c.kind == Kind::ThickLine) edge->SetEdgeRadius(0.1f);
                edge->SetPoints(std::vector<Vector2>{{-d, 0}, {0, 0.5f}, {d, 0}});
                collider = edge;
                break;
            }
        }
        Frames(3);
        EXPECT_EQ(collider->ShapeCount(), 0) << c.name;
        EXPECT_TRUE(log_.Contains(c.logged)) << c.name;
        EXPECT_TRUE(log_.Contains(std::string(collider->TypeName()) + " on " + c.name + "/part: ")) << c.name;
        DestroyImmediate(item);
    }
    Frames(30);
}

TEST(ConvexDecomposerTest, OutlinesBeyondTheFixedPointRangeAreRefusedNotThrown) {
    const std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vector2> huge = {{0, 0}, {1e30f, 0}, {1e30f, 1e30f}, {5e29f, 1}, {0, 1e30f}};
    ConvexDecomposer::Result result;
    ASSERT_NO_THROW(result = ConvexDecomposer::Decompose({square, huge}, 0.0075f, 1e-5f));
    EXPECT_EQ(result.refusedPaths, 1);
    EXPECT_FALSE(result.pieces.empty());  // the square is still there
}

TEST(ConvexDecomposerTest, PiecesAreConvexAndCoverTheArea) {
    // An L of three unit squares, and a comb with teeth: pieces convex, small enough, same total area.
    std::vector<std::vector<Vector2>> shapes = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
    };
    const double areas[] = {3.0, 8.0};
    for (size_t s = 0; s < shapes.size(); ++s) {
        auto r = ConvexDecomposer::Decompose({shapes[s]}, 0.0075f, 1e-5f);
        double area = 0;
        for (auto& piece : r.pieces) {
            EXPECT_TRUE(ConvexDecomposer::IsConvex(piece));
            EXPECT_LE(piece.size(), 8u);
            double a = 0;
            for (size_t i = 0; i < piece.size(); ++i) {
                Vector2 p = piece[i], q = piece[(i + 1) % piece.size()];
                a += 0.5 * (static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y);
            }
            EXPECT_GT(a, 0.0);  // counter-clockwise
            area += a;
        }
        EXPECT_NEAR(area, areas[s], 1e-3);
        EXPECT_LT(r.pieces.size(), shapes[s].size());  // triangles were merged
    }
}

}  // namespace
}  // namespace physicstest
