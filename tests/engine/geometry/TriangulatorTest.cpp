/*
 * Triangulates contours with and without holes and judges the result by its area, its triangle
 * count and where the triangles lie, not by which diagonals were chosen. Append adds to a
 * Triangulation that the caller owns and returns whether the input was used whole, while
 * Triangulate returns a new one. Problems with the input show up as error lines, so several tests
 * open a Log::Capture before the call and inspect it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/geometry/PolygonMath.h"
#include "engine/geometry/Triangulator.h"

using namespace engine;

namespace {

using Path = std::vector<Vector2>;

// Counter-clockwise from the lower-left corner, provided that x0 < x1 and y0 < y1. Swapping one
// pair would turn the winding around.
Path Square(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Path Reversed(Path p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// Every triangle must wind counter-clockwise, have an area, and lie inside the outer contour and outside
// every hole (judged by its centroid).
void ExpectCovers(const Triangulation& t, const Path& outer, const std::vector<Path>& holes) {
    // An empty triangulation passes this loop unchecked, and a centroid can lie inside although
    // part of its triangle does not. Callers therefore compare the area as well, which exposes
    // gaps and spills.
    for (std::size_t i = 0; i < t.TriangleCount(); ++i) {
        auto [a, b, c] = t.Triangle(i);
        // The cross product of two sides is positive for a counter-clockwise triangle, negative
        // for a clockwise one and zero when the corners lie on a line. For (0, 0), (1, 0), (0, 1)
        // it is 1, twice the area of 0.5.
        const double twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twiceArea, 0.0) << "triangle " << i;
        const Vector2 centroid{static_cast<float>((a.x + b.x + c.x) / 3),
                               static_cast<float>((a.y + b.y + c.y) / 3)};
        EXPECT_TRUE(PolygonMath::Contains(outer, centroid)) << "triangle " << i;
        for (const Path& h : holes)
            EXPECT_FALSE(PolygonMath::Contains(h, centroid)) << "triangle " << i;
    }
}

TEST(TriangulatorTest, SquareWithSquareHoleInEitherOrientation) {
    const Path outer = Square(0, 0, 4, 4);
    const Path hole = Square(1, 1, 3, 3);
    for (bool reverseOuter : {false, true}) {
        for (bool reverseHole : {false, true}) {
            Log::Capture log;
            // Append keeps what is already there, so each combination needs a fresh result for the
            // counts below to hold.
            Triangulation t;
            EXPECT_TRUE(Triangulator::Append(reverseOuter ? Reversed(outer) : outer,
                                             {reverseHole ? Reversed(hole) : hole}, t));
            // A polygon with n corners in total and h holes splits into n + 2h - 2 triangles, here
            // 8 + 2 - 2 = 8. The 8 vertices show that corners are shared between triangles and
            // that no extra points were added.
            EXPECT_EQ(t.TriangleCount(), 8u);
            EXPECT_EQ(t.vertices.size(), 8u);
            EXPECT_DOUBLE_EQ(t.Area(), 12.0);
            ExpectCovers(t, outer, {hole});
            EXPECT_EQ(log.Count(Log::Level::Error), 0);
        }
    }
}

TEST(TriangulatorTest, FixedPointContoursComeBackExact) {
    const ClipperLib::Path outer{{0, 0}, {400000, 0}, {400000, 400000}, {0, 400000}};
    const ClipperLib::Path hole{{100000, 100000}, {100000, 300000}, {300000, 300000}, {300000, 100000}};
    Triangulation t = Triangulator::Triangulate(outer, {hole});
    EXPECT_EQ(t.TriangleCount(), 8u);
    // Integer contours come back in their own units, without scaling: 400000² - 200000² = 12e10.
    EXPECT_DOUBLE_EQ(t.Area(), 12e10);
    for (const auto& v : t.vertices) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
}

TEST(TriangulatorTest, ConcavePolygonKeepsOnlyItsInside) {
    // A comb with two deep notches: a convex-hull triangulation would fill them.
    const Path comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                    {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    Triangulation t = Triangulator::Triangulate(comb);
    // A simple polygon without holes gives two triangles fewer than it has corners, so 12 corners
    // make 10. The area is 5 × 3 less two notches of 1 × 2, which is 11; a filled hull would give
    // 15.
    EXPECT_EQ(t.TriangleCount(), comb.size() - 2);
    EXPECT_NEAR(t.Area(), PolygonMath::SignedArea(comb), 1e-9);
    ExpectCovers(t, comb, {});
}

TEST(TriangulatorTest, TouchingHolesStayOpen) {
    const Path outer = Square(0, 0, 6, 4);
    struct Case {
        const char* name;
        std::vector<Path> holes;
        double area;
    };
    const std::vector<Case> cases = {
        // Two holes sharing an edge: the shared edge carries two contours and must not count as a wall.
        {"shared edge", {Square(1, 1, 3, 3), Square(3, 1, 5, 3)}, 24.0 - 8.0},
        {"shared corner", {Square(1, 1, 3, 3), Square(3, 3, 5, 3.5f)}, 24.0 - 4.0 - 1.0},
        {"hole on the outer edge", {Square(0, 1, 2, 3)}, 24.0 - 4.0},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        Triangulation t;
        EXPECT_TRUE(Triangulator::Append(outer, c.holes, t)) << c.name;
        EXPECT_NEAR(t.Area(), c.area, 1e-9) << c.name;
        ExpectCovers(t, outer, c.holes);
        EXPECT_EQ(log.Count(Log::Level::Error), 0) << c.name;
    }
}

TEST(TriangulatorTest, DegenerateInputIsLoggedAndSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Path outer;
        std::vector<Path> holes;
        // The expected return value. It is false as soon as a contour is skipped or a point
        // dropped, even if triangles were still produced, as with the flat hole, whose outer
        // square keeps its area of 16.
        bool whole;
        // For the hole that crosses the outer edge, the strip from x = 3 to 4 takes 2 away and the
        // strip from x = 4 to 5, outside the square, adds 2, so the total is 16 again.
        double area;
        std::vector<std::string> errors;
    };
    // The two lobes of the bow tie wind in opposite directions, so its signed area is 0 although
    // it covers 2. Signed area alone therefore cannot decide that a contour is to be skipped.
    const std::vector<Case> cases = {
        {"empty",
         {},
         {},
         false,
         0.0,
         {"Triangulator: skipped the outer contour: it has no area (0 distinct points)"}},
        {"collinear outer",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
         {Square(0, 0, 1, 1)},
         false,
         0.0,
         {"Triangulator: skipped the outer contour: it has no area (4 distinct points)"}},
        {"two distinct points",
         {{0, 0}, {1, 0}, {1, 0}, {0, 0}},
         {},
         false,
         0.0,
         {"Triangulator: skipped the outer contour: it has no area (2 distinct points)"}},
        {"repeated points are merged",
         {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 0}},
         {},
         true,
         4.0,
         {}},
        {"flat hole",
         Square(0, 0, 4, 4),
         {{{1, 1}, {2, 1}, {3, 1}}},
         false,
         16.0,
         {"Triangulator: skipped hole 0: it has no area (3 distinct points)"}},
        {"not a number",
         {{0, 0}, {2, 0}, {nan, 1}, {2, 2}, {0, 2}},
         {},
         false,
         4.0,
         {"Triangulator: dropped 1 point(s) that are not finite numbers"}},
        // A bow tie crosses itself; even-odd fill keeps both lobes.
        {"self-crossing", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}, true, 2.0, {}},
        // A hole poking out of the outer contour: only the part inside is cut away.
        {"hole crossing the outer", Square(0, 0, 4, 4), {Square(3, 1, 5, 3)}, true, 16.0 - 2.0 + 2.0, {}},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        Triangulation t;
        EXPECT_EQ(Triangulator::Append(c.outer, c.holes, t), c.whole) << c.name;
        EXPECT_NEAR(t.Area(), c.area, 1e-9) << c.name;
        // Text, number and order of the errors must all match, so a skipped outer contour must not
        // bring a second line about its holes. Lines of other levels are ignored.
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            if (line.level == Log::Level::Error) errors.push_back(line.text);
        }
        EXPECT_EQ(errors, c.errors) << c.name;
    }
}

TEST(TriangulatorTest, AppendKeepsEarlierTriangles) {
    Triangulation t;
    Triangulator::Append(Square(0, 0, 1, 1), {}, t);
    Triangulator::Append(Square(2, 0, 3, 1), {}, t);
    EXPECT_EQ(t.TriangleCount(), 4u);
    EXPECT_EQ(t.vertices.size(), 8u);
    EXPECT_DOUBLE_EQ(t.Area(), 2.0);
    // Triangles 2 and 3 belong to the second square. Had their corners been looked up among the
    // first four vertices, x would be at most 1.
    for (std::size_t i = 2; i < 4; ++i) {
        for (const auto& corner : t.Triangle(i))
            EXPECT_GE(corner.x, 2.0);
    }
}

}  // namespace
