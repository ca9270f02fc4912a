/*
 * Pins down how a spline turns its control points into curves and samples, and how it guards its
 * own edits. Make or InsertPointAt fills a spline, Evaluate reads single points of a segment, and
 * Tessellate fills a sample list and returns the number of segments it dropped for having no
 * length. Expected positions come from the cubic Bezier formula, with tangents given relative to
 * their points. The later tests cover refused edits, their error messages and the version number
 * that changes with the data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/shapes/Spline.h"

namespace {

using namespace engine;

constexpr auto L = ShapeTangentMode::Linear;
constexpr auto C = ShapeTangentMode::Continuous;
constexpr auto B = ShapeTangentMode::Broken;

struct PointDef {
    Vector2 position;
    ShapeTangentMode mode;
    Vector2 left;
    Vector2 right;
};

// Inserts the point first, because the setters need an existing index. Tangents are set whatever
// the mode, so a table can give a linear point handles that the curve must ignore.
Spline Make(const std::vector<PointDef>& defs, bool closed = false) {
    Spline s;
    s.SetClosed(closed);
    for (const PointDef& d : defs) {
        const int i = s.GetPointCount();
        s.InsertPointAt(i, {d.position.x, d.position.y, 0});
        s.SetTangentMode(i, d.mode);
        s.SetLeftTangent(i, {d.left.x, d.left.y, 0});
        s.SetRightTangent(i, {d.right.x, d.right.y, 0});
    }
    return s;
}

void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// One segment from (0, 0) to (4, 0); both points carry tangents, and the modes decide which count.
TEST(SplineTest, TangentModesShapeTheSegment) {
    struct Case {
        const char* name;
        ShapeTangentMode a, b;
        Vector2 bLeft, bRight;
        // At t = 0.5 a cubic is (p0 + 3 * p1 + 3 * p2 + p3) / 8. With both handles at height 2, y
        // is 3 * (2 + 2) / 8 = 1.5; with one it is 0.75. In the mirrored case the left handle
        // becomes (-5, 0), so p2 is (-1, 0) and x is (-3 + 4) / 8 = 0.125.
        Vector2 mid;    // the curve at t = 0.5
        bool straight;  // one step when tessellated
    };
    // The start point's right tangent is (0, 2) in every case.
    const Case cases[] = {
        {"linear ignores every tangent", L, L, {0, 2}, {0, -2}, {2, 0}, true},
        {"broken uses both as given", B, B, {0, 2}, {0, -2}, {2, 1.5f}, false},
        {"a linear start has no handle", L, B, {0, 2}, {0, -2}, {2, 0.75f}, false},
        {"a linear end has no handle", B, L, {0, 2}, {0, -2}, {2, 0.75f}, false},
        // Continuous: the left handle points opposite the right tangent (1, 0) with its own length 5.
        {"continuous mirrors the right tangent", B, C, {0, 5}, {1, 0}, {0.125f, 0.75f}, false},
        // With no length of its own the left handle takes the right tangent's.
        {"continuous with a zero left tangent", B, C, {0, 0}, {0, -2}, {2, 1.5f}, false},
        {"zero handles are straight", L, B, {0, 0}, {0, 0}, {2, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline s = Make({{{0, 0}, c.a, {0, -1}, {0, 2}}, {{4, 0}, c.b, c.bLeft, c.bRight}});
        ASSERT_EQ(s.SegmentCount(), 1);
        ExpectNear(s.Evaluate(0, 0.0f), {0, 0});
        ExpectNear(s.Evaluate(0, 1.0f), {4, 0});
        ExpectNear(s.Evaluate(0, 0.5f), c.mid);
        EXPECT_EQ(s.GetSegment(0).IsStraight(), c.straight);
        std::vector<Spline::Sample> samples;
        s.Tessellate(8, samples);
        // Eight steps need nine samples, both ends included; a straight segment keeps just its
        // ends.
        EXPECT_EQ(samples.size(), c.straight ? 2u : 9u);
    }
}

TEST(SplineTest, StoredTangentsAreKeptWhateverTheMode) {
    // Level files save the tangents back as they were set, also for linear points.
    Spline s = Make({{{1, 2}, L, {-3, 4}, {5, -6}}});
    EXPECT_EQ(s.GetLeftTangent(0).x, -3);
    EXPECT_EQ(s.GetRightTangent(0).y, -6);
    EXPECT_EQ(s.GetTangentMode(0), L);
    EXPECT_EQ(s.GetHeight(0), SplineControlPoint::DefaultHeight);
    EXPECT_EQ(s.GetSpriteIndex(0), 0);
    EXPECT_TRUE(s.GetCorner(0));
}

TEST(SplineTest, ContinuousPointHasNoKink) {
    // The stored left tangent points somewhere else; the curve still runs smoothly through the point.
    Spline s = Make({{{0, 0}, L, {}, {}}, {{2, 2}, C, {0, 3}, {1, 1}}, {{4, 0}, L, {}, {}}});
    const Vector2 p = s.Evaluate(0, 1.0f);
    // The chord over the last thousandth of the segment stands in for the direction of arrival.
    const Vector2 in = (p - s.Evaluate(0, 0.999f)).Normalized();
    const Vector2 out = (s.Evaluate(1, 0.001f) - p).Normalized();
    EXPECT_GT(Vector2::Dot(in, out), 0.9999f);
    // A broken point with the same tangents kinks there.
    s.SetTangentMode(1, B);
    // p needs no new evaluation, since the mode leaves the point's position alone. The curve now
    // arrives straight down from the handle (0, 3) and leaves along (1, 1), so the dot product is
    // near -0.71.
    const Vector2 bin = (p - s.Evaluate(0, 0.999f)).Normalized();
    const Vector2 bout = (s.Evaluate(1, 0.001f) - p).Normalized();
    EXPECT_LT(Vector2::Dot(bin, bout), 0.9f);
}

TEST(SplineTest, OpenAndClosedSegments) {
    struct Case {
        int points;
        bool closed;
        int segments;
    };
    // Two closed points count two segments, there and back, although a closed shape needs three
    // points to be drawn.
    const Case cases[] = {{0, false, 0}, {0, true, 0}, {1, false, 0}, {1, true, 0},
                          {2, false, 1}, {2, true, 2}, {4, false, 3}, {4, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + (c.closed ? " closed" : " open"));
        Spline s;
        s.SetClosed(c.closed);
        for (int i = 0; i < c.points; ++i)
            s.InsertPointAt(i, {static_cast<float>(i), static_cast<float>(i % 2), 0});
        EXPECT_EQ(s.SegmentCount(), c.segments);
        std::vector<Spline::Sample> samples;
        // The zigzag positions keep neighbours apart, so no segment is dropped.
        EXPECT_EQ(s.Tessellate(4, samples), 0);
        // Linear points: one sample per control point, the closing one not repeated.
        EXPECT_EQ(samples.size(), c.segments == 0 ? 0u : static_cast<size_t>(c.points));
    }
}

TEST(SplineTest, ClosedSplineJoinsTheLastPointToTheFirst) {
    Spline s = Make({{{0, 0}, L, {}, {}}, {{2, 0}, L, {}, {}}, {{2, 2}, L, {}, {}}}, true);
    // Segment 2 runs from (2, 2) back to (0, 0).
    ExpectNear(s.Evaluate(2, 0.5f), {1, 1});
    std::vector<Spline::Sample> samples;
    s.Tessellate(4, samples);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[2].pointIndex, 2);
    EXPECT_EQ(samples[2].segment, 2);
}

TEST(SplineTest, SamplesCarryHeightsSegmentsAndPoints) {
    Spline s = Make({{{0, 0}, B, {}, {0, 1}}, {{4, 0}, B, {0, 1}, {}}});
    s.SetHeight(0, 1.0f);
    s.SetHeight(1, 3.0f);
    std::vector<Spline::Sample> samples;
    s.Tessellate(4, samples);
    ASSERT_EQ(samples.size(), 5u);
    // Height runs evenly with t: a quarter of the way from 1 to 3 is 1.5. Samples between control
    // points carry -1 as their point index.
    const float heights[] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    const int points[] = {0, -1, -1, -1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(samples[i].height, heights[i], 1e-5f) << i;
        EXPECT_EQ(samples[i].pointIndex, points[i]) << i;
        // The last sample stays in segment 0, as this open spline has no segment 1 to start there.
        EXPECT_EQ(samples[i].segment, 0);
    }
}

TEST(SplineTest, CoincidentPointsDropTheirSegments) {
    Spline s = Make({{{0, 0}, L, {}, {}}, {{0, 0}, L, {}, {}}, {{1, 0}, L, {}, {}}, {{1, 0}, L, {}, {}}});
    std::vector<Spline::Sample> samples;
    // The first and last segments have no length; the one from x = 0 to x = 1 remains.
    EXPECT_EQ(s.Tessellate(4, samples), 2);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].position, (Vector2{1, 0}));
    // All in one place: nothing with length is left.
    Spline same = Make({{{3, 3}, L, {}, {}}, {{3, 3}, B, {}, {}}, {{3, 3}, L, {}, {}}}, true);
    samples.clear();
    EXPECT_EQ(same.Tessellate(4, samples), 3);
    EXPECT_LE(samples.size(), 1u);
}

TEST(SplineTest, BadEditsAreRefusedWithAnError) {
    Log::Capture log;
    Spline s;
    const uint64_t v = s.Version();
    EXPECT_FALSE(s.InsertPointAt(1, {0, 0, 0}));
    EXPECT_FALSE(s.InsertPointAt(0, {NAN, 0, 0}));
    EXPECT_FALSE(s.RemovePointAt(0));
    s.SetHeight(0, 2.0f);
    EXPECT_EQ(s.GetPosition(3).x, 0.0f);  // a default point
    EXPECT_EQ(s.Version(), v);
    // Four refused edits and one read of a missing point make five.
    EXPECT_EQ(log.Count(Log::Level::Error), 5);

    ASSERT_TRUE(s.InsertPointAt(0, {1, 1, 0}));
    // Cleared so that the five refusals below are counted on their own. The former values must
    // survive them.
    log.Clear();
    s.SetHeight(0, -1.0f);
    s.SetHeight(0, INFINITY);
    s.SetSpriteIndex(0, -2);
    s.SetLeftTangent(0, {0, NAN, 0});
    s.SetPosition(0, {INFINITY, 0, 0});
    EXPECT_EQ(log.Count(Log::Level::Error), 5);
    EXPECT_EQ(s.GetHeight(0), 1.0f);
    EXPECT_EQ(s.GetSpriteIndex(0), 0);
    EXPECT_EQ(s.GetPosition(0).x, 1.0f);

    EXPECT_EQ(ShapeTangentModeFromInt(2), B);
    EXPECT_EQ(ShapeTangentModeFromInt(7), L);
    EXPECT_TRUE(log.HasError("Unknown spline tangent mode 7; the point is linear"));
}

TEST(SplineTest, EveryChangeRaisesTheVersion) {
    Spline s;
    uint64_t v = s.Version();
    // Also moves the baseline on, so each call reports just the edits since the one before.
    auto changed = [&] {
        const bool c = s.Version() != v;
        v = s.Version();
        return c;
    };
    s.InsertPointAt(0, {0, 0, 0});
    EXPECT_TRUE(changed());
    s.SetPosition(0, {1, 0, 0});
    EXPECT_TRUE(changed());
    s.SetTangentMode(0, B);
    EXPECT_TRUE(changed());
    s.SetCorner(0, false);
    EXPECT_TRUE(changed());
    s.SetClosed(true);
    EXPECT_TRUE(changed());
    // Setting the value it already has is no change.
    s.SetClosed(true);
    EXPECT_FALSE(changed());
    s.Clear();
    EXPECT_TRUE(changed());
}

}  // namespace
