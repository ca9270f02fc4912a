/*
 * Checks the polygon helpers on small shapes whose answers can be worked out by hand. The L-shaped
 * path kL serves the area, containment and bounds checks, while the simplification test runs a
 * table of named paths. Paths are compared point by point and in order, so a result that starts at
 * another vertex fails too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/geometry/PolygonMath.h"

using namespace engine;

namespace {

using Path = std::vector<Vector2>;

// An L shape, counter-clockwise: its notch is the top-right quarter.
const Path kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(PolygonMathTest, AreaAndOrientation) {
    EXPECT_FLOAT_EQ(PolygonMath::SignedArea(kL), 3.0f);
    Path cw(kL.rbegin(), kL.rend());
    EXPECT_FLOAT_EQ(PolygonMath::SignedArea(cw), -3.0f);
    EXPECT_FALSE(PolygonMath::IsCounterClockwise(cw));

    // SetOrientation returns whether it had to reverse the path: true here, false in the second
    // call below, when the path already runs the requested way.
    EXPECT_TRUE(PolygonMath::SetOrientation(cw, true));
    EXPECT_EQ(cw, kL);
    EXPECT_TRUE(PolygonMath::IsCounterClockwise(cw));
    EXPECT_FALSE(PolygonMath::SetOrientation(cw, true));

    Path flat{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(PolygonMath::SetOrientation(flat, false));
    EXPECT_EQ(PolygonMath::SignedArea({{0, 0}, {1, 1}}), 0.0f);
}

TEST(PolygonMathTest, ContainsAndBounds) {
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The height y = 1 is that of the notch's lower edge, where a count of edge crossings could
    // take a shared vertex twice; one point there is inside and one outside.
    for (const Case& c : std::vector<Case>{{{0.5f, 0.5f}, true},
                                           {{1.5f, 0.5f}, true},
                                           {{0.5f, 1.5f}, true},
                                           {{1.5f, 1.5f}, false},  // in the notch
                                           {{-0.5f, 0.5f}, false},
                                           {{0.5f, 1.0f}, true},  // level with a vertex
                                           {{3.0f, 1.0f}, false}}) {
        EXPECT_EQ(PolygonMath::Contains(kL, c.p), c.inside) << c.p.x << ", " << c.p.y;
    }
    EXPECT_FALSE(PolygonMath::Contains({}, {0, 0}));
    EXPECT_EQ(PolygonMath::Bounds(kL), (Rect{0, 0, 2, 2}));
    // Rect holds the lowest corner, then the size: x runs from -1 to 2, so the width is 3, and y
    // from -4 to 3, so the height is 7.
    EXPECT_EQ(PolygonMath::Bounds({{-1, 3}, {2, -4}}), (Rect{-1, -4, 3, 7}));
    EXPECT_EQ(PolygonMath::Bounds({}), Rect{});
}

TEST(PolygonMathTest, Simplify) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Path in;
        bool closed;
        Path out;
    };
    // Dropping a point can make its neighbours removable. In "spike" the tip (2, 0) goes, which
    // leaves (1, 0) and (1, 0.0001) closer than 0.01, and one of them goes too. In "across the
    // join" (0.5, 0) is redundant only because the closed path runs on from (0, 0) to (1, 0). A
    // closed path may come back with fewer than three points, as the last case shows.
    const std::vector<Case> cases = {
        {"close points",
         {{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {1.002f, 1.001f}, {0, 1}},
         true,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"collinear points",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}},
         true,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"across the join",
         {{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.002f, 0}},
         true,
         {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"spike", {{0, 0}, {1, 0}, {2, 0}, {1, 0.0001f}, {1, 1}}, true, {{0, 0}, {1, 0.0001f}, {1, 1}}},
        {"not a number", {{0, 0}, {nan, 5}, {1, 0}, {1, 1}}, true, {{0, 0}, {1, 0}, {1, 1}}},
        {"open keeps its ends",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2.001f, 1}},
         false,
         {{0, 0}, {2, 0}, {2.001f, 1}}},
        {"no area left", {{0, 0}, {1, 0}, {2, 0}}, true, {{0, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PolygonMath::Simplify(c.in, 0.01f, 0.001f, c.closed), c.out) << c.name;
    }
}

}  // namespace
