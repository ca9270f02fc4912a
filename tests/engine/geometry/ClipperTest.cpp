/*
 * Checks the way from float outlines to triangles: points are scaled to integers, cut by a
 * difference into a tree of contours, and the tree is triangulated. Areas tie the stages together,
 * since the triangles must cover exactly what the contours enclose. Tree and triangles stay in
 * scaled units, so expected areas carry the precision squared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/geometry/Clipper.h"
#include "engine/geometry/Triangulator.h"

using namespace engine;

namespace {

// Turns 1.0 into 100000, so the integer grid has steps of 0.00001 and one square unit of area
// becomes 1e10.
constexpr float kPrecision = 100000.0f;

// The first point is not repeated at the end; the closed flag passed to the clipper joins the last
// point to it.
std::vector<Vector2> Circle(Vector2 centre, float radius, int segments) {
    std::vector<Vector2> points;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    return points;
}

// The carve as the game does it: the outline as subject, one clip contour, a difference into a tree with
// even-odd fill.
ClipperLib::PolyTree Carve(const ClipperLib::Paths& outline, const ClipperLib::Path& cut) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(outline, ClipperLib::ptSubject, true);
    clipper.AddPath(cut, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // returning a tree cannot do.
    EXPECT_TRUE(
        clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    return tree;
}

const std::vector<Vector2> kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

TEST(ClipperTest, SquareMinusCircleGivesOneHoleAndTriangulates) {
    const ClipperLib::Path cut = Clipper::ToPath(Circle({0, 0}, 0.32f, 24), kPrecision);
    ClipperLib::PolyTree tree = Carve({Clipper::ToPath(kSquare, kPrecision)}, cut);

    // The tree itself is no contour. Its children are outer contours, their children are holes,
    // and a hole's children would be islands.
    ASSERT_EQ(tree.ChildCount(), 1);
    const ClipperLib::PolyNode* outer = tree.Childs[0];
    EXPECT_FALSE(outer->IsHole());
    ASSERT_EQ(outer->ChildCount(), 1);
    const ClipperLib::PolyNode* hole = outer->Childs[0];
    EXPECT_TRUE(hole->IsHole());
    EXPECT_EQ(hole->Parent, outer);

    const double square = 4.0 * kPrecision * kPrecision;
    // Area is signed by winding, hence the abs. Measuring the converted path gives the area of the
    // 24-sided polygon that was really cut, which is less than that of a true circle.
    const double circle = std::abs(ClipperLib::Area(cut));
    // Compared without abs, so this also requires the outer contour to wind in the positive
    // direction.
    EXPECT_NEAR(ClipperLib::Area(outer->Contour), square, 1.0);
    EXPECT_NEAR(std::abs(ClipperLib::Area(hole->Contour)), circle, circle * 1e-6);
    // Outer contours and holes wind opposite ways.
    EXPECT_NE(ClipperLib::Orientation(outer->Contour), ClipperLib::Orientation(hole->Contour));

    ClipperLib::Paths flat;
    ClipperLib::PolyTreeToPaths(tree, flat);
    EXPECT_EQ(flat.size(), 2u);

    Triangulation t;
    EXPECT_TRUE(Triangulator::Append(tree, t));
    EXPECT_NEAR(t.Area(), square - circle, 1.0);
}

TEST(ClipperTest, CutInTwoAndIslandInHoleTriangulateSeparately) {
    // A bar across the middle cuts the square into two outer contours.
    const std::vector<Vector2> bar{{-2, -0.1f}, {2, -0.1f}, {2, 0.1f}, {-2, 0.1f}};
    // The bar reaches x = -2 and 2, past the sides of the square, so nothing joins the halves.
    // Each is 2 wide and 0.9 high.
    ClipperLib::PolyTree halves =
        Carve({Clipper::ToPath(kSquare, kPrecision)}, Clipper::ToPath(bar, kPrecision));
    EXPECT_EQ(halves.ChildCount(), 2);
    EXPECT_NEAR(Triangulator::Triangulate(halves).Area(), 2 * 0.9 * 2 * kPrecision * kPrecision, 1.0);

    // A ring cut around the centre leaves an island inside a hole: the island is a polygon of its own.
    const std::vector<Vector2> ring{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // With even-odd fill, a point inside both clip contours counts as outside the clip, so the
    // second square turns the first into a ring.
    const std::vector<Vector2> inner{{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
    ClipperLib::Clipper clipper;
    clipper.AddPath(Clipper::ToPath(kSquare, kPrecision), ClipperLib::ptSubject, true);
    clipper.AddPath(Clipper::ToPath(ring, kPrecision), ClipperLib::ptClip, true);
    clipper.AddPath(Clipper::ToPath(inner, kPrecision), ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    ASSERT_TRUE(
        clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd));
    // The outer square, the hole and the island. Their areas are 4, 1 and 0.25 units, which leaves
    // 3.25 covered.
    EXPECT_EQ(tree.Total(), 3);
    const double unit = kPrecision * kPrecision;
    EXPECT_NEAR(Triangulator::Triangulate(tree).Area(), (4.0 - 1.0 + 0.25) * unit, 1.0);
}

TEST(ClipperTest, ConversionsTruncateTowardZeroAndDropBadPoints) {
    Log::Capture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ClipperLib::Path path =
        Clipper::ToPath({{1.000019f, -1.000019f}, {nan, 0}, {0.5f, 0.25f}}, kPrecision);
    // The bad point is removed, not replaced, so later points move up: the third input is path[1].
    ASSERT_EQ(path.size(), 2u);
    // Scaling gives about 100001.9 and -100001.9. Rounding would give 100002, and rounding down
    // would give -100002 on the negative side.
    EXPECT_EQ(path[0], ClipperLib::IntPoint(100001, -100001));
    EXPECT_EQ(path[1], ClipperLib::IntPoint(50000, 25000));
    EXPECT_TRUE(log.HasError("Clipper: dropped 1 point(s) that are not finite numbers"));

    // Clipper throws on coordinates beyond its range; the conversion clamps them instead.
    const ClipperLib::Path huge = Clipper::ToPath({{1e30f, -1e30f}}, kPrecision);
    // 1e30 times the precision is 1e35, still a finite float, so the point is clamped and not
    // dropped.
    EXPECT_EQ(huge[0], ClipperLib::IntPoint(Clipper::MaxCoordinate, -Clipper::MaxCoordinate));
    EXPECT_TRUE(log.HasError("Clipper: clamped point(s) beyond the coordinate range"));

    const std::vector<Vector2> back = Clipper::FromPath(path, kPrecision);
    // Digits cut off on the way in do not return: 1.000019 comes back as about 1.00001.
    EXPECT_EQ(back[0], Vector2(100001.0f / kPrecision, -100001.0f / kPrecision));
    EXPECT_EQ(back[1], Vector2(0.5f, 0.25f));
}

}  // namespace
