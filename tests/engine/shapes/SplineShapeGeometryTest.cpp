/*
 * Builds edge strips, corner pieces and fills from small splines and compares the meshes with
 * numbers worked out by hand. A test shapes a spline with Linear or Circle, adjusts the shared
 * profile_, calls Build and then reads vertices, texture coordinates, samples, the outline or
 * captured log messages. The profile must be changed before Build, because its current values go
 * into that call. Coverage is judged in two ways: a gap lowers the area sum and an overlap raises
 * it, while a point check catches vertices outside the outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/geometry/PolygonMath.h"
#include "engine/render/Texture.h"
#include "engine/shapes/SplineShapeGeometry.h"
#include "engine/shapes/SplineShapeProfile.h"

namespace {

using namespace engine;

// Relies on new points being linear, since no tangent mode is set here. Inserting at the current
// count appends, so the list's order decides the winding of a closed shape.
Spline Linear(const std::vector<Vector2>& pts, bool closed = false) {
    Spline s;
    s.SetClosed(closed);
    for (const Vector2& p : pts)
        s.InsertPointAt(s.GetPointCount(), {p.x, p.y, 0});
    return s;
}

// A circle of radius r from four continuous points with the usual quarter-circle handle length.
Spline Circle(float r) {
    // For r = 2 the handle is 1.1046 long. Halfway along the first quarter both coordinates are (2
    // + 3 * 2 + 3 * 1.1046) / 8 = 1.41423, about 2.00002 from the centre.
    const float k = 0.5523f * r;
    Spline s;
    s.SetClosed(true);
    const Vector2 pts[] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    const Vector2 dirs[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        s.InsertPointAt(i, {pts[i].x, pts[i].y, 0});
        s.SetTangentMode(i, ShapeTangentMode::Continuous);
        s.SetRightTangent(i, {dirs[i].x * k, dirs[i].y * k, 0});
        s.SetLeftTangent(i, {-dirs[i].x * k, -dirs[i].y * k, 0});
    }
    return s;
}

// Adds absolute areas, so the winding of the triangles does not matter and overlapping ones count
// twice. The sum is a double to keep rounding small over many triangles.
float MeshArea(const Mesh& m) {
    double sum = 0;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                      c = m.vertices[m.triangles[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
    }
    return static_cast<float>(sum);
}

Rect Extent(const Mesh& m) {
    return m.Bounds();
}

// Also accepts points on the border, where rounding may put a fill vertex just outside. If
// Contains says no, the distance to the outline's edges decides.
bool InsideOrOn(const std::vector<Vector2>& outline, Vector2 p) {
    if (PolygonMath::Contains(outline, p)) return true;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 ab = b - a;
        // Projects p onto the edge, clamped to its ends. The squared length is the divisor, so the
        // outline must not repeat a point. For (0, 0) to (3, 0) and p = (1, 0), t is 3 / 9.
        const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
        if (Vector2::Distance(a + ab * t, p) < 1e-4f) return true;
    }
    return false;
}

class SplineShapeGeometryTest : public ::testing::Test {
protected:
    // Uses profile_ as it stands at the call. The name "Shape" reappears in the warnings that the
    // degenerate cases look for.
    SplineShapeGeometry Build(const Spline& s, int detail = 8) {
        SplineShapeGeometry g;
        g.Build(s, profile_, detail, "Shape");
        return g;
    }
    // At width 1 a centred strip reaches 0.5 to either side. gtest makes a new fixture for each
    // test, so changes last between the cases of one test but not beyond it.
    SplineShapeProfile profile_ = [] {
        SplineShapeProfile p;
        p.edgeWidth = 1.0f;
        return p;
    }();
    Log::Capture log_;
};

TEST_F(SplineShapeGeometryTest, StripFollowsHeightsAcrossItsWidth) {
    Spline s = Linear({{0, 0}, {4, 0}});
    s.SetHeight(1, 2.0f);
    const SplineShapeGeometry g = Build(s);
    ASSERT_TRUE(g.edge.IsValid());
    EXPECT_EQ(g.edge.vertices.size(), 4u);
    EXPECT_EQ(g.edge.triangles.size(), 6u);
    // Width 1 at the start (height 1), 2 at the end (height 2), centred on the curve.
    auto at = [&](float x) {
        std::vector<float> ys;
        for (const Vector3& v : g.edge.vertices)
            if (std::fabs(v.x - x) < 1e-4f) ys.push_back(v.y);
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    EXPECT_EQ(at(0), (std::vector<float>{-0.5f, 0.5f}));
    EXPECT_EQ(at(4), (std::vector<float>{-1.0f, 1.0f}));
    // A trapezium: the mean width (1 + 2) / 2 times the length 4 gives 6.
    EXPECT_NEAR(MeshArea(g.edge), 6.0f, 1e-4f);
    EXPECT_TRUE(g.fill.vertices.empty());  // open splines have no fill
    EXPECT_EQ(log_.Count(Log::Level::Warning), 0);
}

TEST_F(SplineShapeGeometryTest, OffsetPutsTheStripOnTheOuterSide) {
    struct Case {
        float offset;
        float y0, y1;
    };
    const Case cases[] = {{0.0f, -0.5f, 0.5f}, {0.5f, 0.0f, 1.0f}, {-0.5f, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        profile_.edgeOffset = c.offset;
        const Rect e = Extent(Build(Linear({{0, 0}, {3, 0}})).edge);
        EXPECT_NEAR(e.y, c.y0, 1e-5f);
        EXPECT_NEAR(e.y + e.height, c.y1, 1e-5f);
    }
    // A closed shape keeps its strip outside whichever way it winds.
    profile_.edgeOffset = 0.5f;
    for (bool reversed : {false, true}) {
        // Listed counter-clockwise, where the left of travel is the inside; reversed, it is the
        // outside. The same positive offset must go outwards both times, so the travel direction
        // alone cannot decide the side.
        std::vector<Vector2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        if (reversed) std::reverse(square.begin(), square.end());
        const SplineShapeGeometry g = Build(Linear(square, true));
        for (const Vector3& v : g.edge.vertices)
            EXPECT_TRUE(std::fabs(v.x) >= 1.0f - 1e-4f || std::fabs(v.y) >= 1.0f - 1e-4f)
                << reversed << " " << v.x << "," << v.y;
    }
}

TEST_F(SplineShapeGeometryTest, EdgeSpriteRepeatsAlongTheStrip) {
    profile_.edgeTexture = Texture::Create(64, 16);  // aspect 4: one repeat per 4 units at width 1
    struct Case {
        float length;
        float tileLength;  // 0: from the sprite's aspect
        int quads;
        float lastU;  // u at the end of the strip
    };
    // The quad count is the length divided by the tile length, rounded up, and the last u is the
    // part used of the final tile. 10 / 4 = 2.5 gives 3 quads ending at 0.5. An exact fit such as
    // 4 / 4 ends at 1 and adds no empty quad.
    const Case cases[] = {{4, 0, 1, 1.0f}, {10, 0, 3, 0.5f}, {4, 1.5f, 3, 2.0f / 3.0f}, {0.5f, 2, 1, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        profile_.edgeTileLength = c.tileLength;
        const SplineShapeGeometry g = Build(Linear({{0, 0}, {c.length, 0}}));
        // Neighbouring quads share no vertices: where one repeat ends at u = 1 the next starts at
        // u = 0 in the same place.
        ASSERT_EQ(g.edge.vertices.size(), static_cast<size_t>(c.quads) * 4);
        for (const Vector2& uv : g.edge.uv) {
            EXPECT_GE(uv.x, -1e-4f);
            EXPECT_LE(uv.x, 1.0f + 1e-4f);
        }
        EXPECT_NEAR(g.edge.uv.back().x, c.lastU, 1e-4f);
        EXPECT_NEAR(MeshArea(g.edge), c.length, 1e-3f);
    }
}

TEST_F(SplineShapeGeometryTest, SpriteIndexPicksTheSegmentsPartOfTheTexture) {
    profile_.edgeTexture = Texture::Create(64, 32);
    profile_.edgeSprites = {{0, 0, 64, 16}, {0, 16, 64, 16}};
    // Far longer than the 4-unit segments, so no repeat cuts them. Each segment is one quad, and
    // the 8 vertices split four and four.
    profile_.edgeTileLength = 100.0f;
    Spline s = Linear({{0, 0}, {4, 0}, {8, 0}});
    // A point's index applies to the segment that starts there, here the one from x = 4 to x = 8.
    s.SetSpriteIndex(1, 1);
    SplineShapeGeometry g = Build(s);
    ASSERT_EQ(g.edge.vertices.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const bool second = i >= 4;
        const float v = g.edge.uv[i].y;
        EXPECT_TRUE(second ? (v >= 0.5f - 1e-5f && v <= 1.0f + 1e-5f) : (v >= -1e-5f && v <= 0.5f + 1e-5f))
            << i << " v " << v;
    }
    // An index the profile does not have falls back to the first sprite, with one warning.
    s.SetSpriteIndex(0, 5);
    s.SetSpriteIndex(1, 7);
    g = Build(s);
    for (const Vector2& uv : g.edge.uv)
        EXPECT_LE(uv.y, 0.5f + 1e-5f);
    // Two indices are out of range, 5 and 7, yet the build warns once and names the first.
    EXPECT_EQ(log_.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log_.Contains("sprite index 5 of point 0 is outside the profile's 2 edge sprites"));
}

TEST_F(SplineShapeGeometryTest, CornersBreakTheStripAtSharpTurns) {
    struct Case {
        const char* name;
        Vector2 end;  // the third point; the first two are (0, 0) and (4, 0)
        bool corner;  // the middle point's flag
        int corners;  // corner pieces made
        bool mitre;   // the outer side meets in a mitre point
    };
    // The square turns are 90 degrees. The gentle one climbs 0.5 over 4 units, about 7 degrees,
    // too little for a corner piece even with the flag on.
    const Case cases[] = {
        {"square turn, corner on", {4, 4}, true, 1, false},
        {"square turn, corner off", {4, 4}, false, 0, true},
        {"gentle turn, corner on", {8, 0.5f}, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline s = Linear({{0, 0}, {4, 0}, c.end});
        s.SetCorner(1, c.corner);
        const SplineShapeGeometry g = Build(s);
        EXPECT_EQ(g.cornerCount, c.corners);
        EXPECT_EQ(g.edge.vertices.size(), static_cast<size_t>(2 + c.corners) * 4);
        // Looked for among the strip's vertices (the corner piece has such a point of its own).
        const auto stripEnd = g.edge.vertices.end() - g.cornerCount * 4;
        // (4.5, -0.5) is where the outer borders meet when the path goes right and then up. The
        // gentle turn would meet near (4.03, -0.5), so false there does not rule out a joined
        // strip.
        const bool hasMitre = std::any_of(g.edge.vertices.begin(), stripEnd, [](const Vector3& v) {
            return std::fabs(v.x - 4.5f) < 1e-4f && std::fabs(v.y + 0.5f) < 1e-4f;
        });
        EXPECT_EQ(hasMitre, c.mitre);
    }
    // The corner piece is a square of the strip's width on the turn, and the strip ends square there.
    Spline s = Linear({{0, 0}, {4, 0}, {4, 4}});
    const SplineShapeGeometry g = Build(s);
    std::vector<Vector3> corner(g.edge.vertices.end() - 4, g.edge.vertices.end());
    Mesh piece;
    piece.vertices = corner;
    piece.triangles = {0, 1, 2, 2, 1, 3};
    EXPECT_NEAR(MeshArea(piece), 1.0f, 1e-4f);
    const Rect box = piece.Bounds();
    EXPECT_NEAR(box.x, 3.5f, 1e-4f);
    EXPECT_NEAR(box.y, -0.5f, 1e-4f);
    EXPECT_NEAR(box.width, 1.0f, 1e-4f);
    EXPECT_NEAR(box.height, 1.0f, 1e-4f);
    // Vertices 2 and 3 end the first segment. A mitred end would slant, with x at 3.5 and 4.5.
    EXPECT_NEAR(g.edge.vertices[2].x, 4.0f, 1e-5f);
    EXPECT_NEAR(g.edge.vertices[3].x, 4.0f, 1e-5f);
}

TEST_F(SplineShapeGeometryTest, FillCoversTheClosedArea) {
    // 0.75 does not divide the square's side of 2, so tile borders cut through the shape and leave
    // partial tiles.
    profile_.fillTileSize = 0.75f;
    struct Case {
        const char* name;
        Spline spline;
        bool textured;
    };
    std::vector<Case> cases;
    cases.push_back({"square", Linear({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true), false});
    cases.push_back({"square, textured", Linear({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true), true});
    cases.push_back({"concave", Linear({{0, 0}, {3, 0}, {3, 3}, {2, 1}, {0, 3}}, true), true});
    cases.push_back({"circle", Circle(2.0f), true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile_.fillTexture = c.textured ? Texture::Create(8, 8) : nullptr;
        const SplineShapeGeometry g = Build(c.spline);
        ASSERT_TRUE(g.fill.IsValid());
        ASSERT_FALSE(g.fill.triangles.empty());
        // The sign tells only the winding, so it is dropped. The sampled outline is the reference
        // because the circle's polygon is slightly smaller than the true circle.
        const float area = std::fabs(PolygonMath::SignedArea(g.Outline()));
        EXPECT_NEAR(MeshArea(g.fill), area, area * 1e-4f);
        // No slivers: every triangle has area.
        for (size_t t = 0; t < g.fill.triangles.size(); t += 3) {
            Mesh one;
            one.vertices = {g.fill.vertices[g.fill.triangles[t]], g.fill.vertices[g.fill.triangles[t + 1]],
                            g.fill.vertices[g.fill.triangles[t + 2]]};
            one.triangles = {0, 1, 2};
            EXPECT_GT(MeshArea(one), 1e-7f) << "triangle " << t / 3;
        }
        // Every fill point lies inside the outline or on it.
        const std::vector<Vector2> outline = g.Outline();
        for (const Vector3& v : g.fill.vertices)
            EXPECT_TRUE(InsideOrOn(outline, {v.x, v.y})) << v.x << "," << v.y;
        if (!c.textured) continue;
        // Each piece lies in one tile: its texture coordinates stay in 0..1 and map back to its points.
        for (size_t t = 0; t < g.fill.triangles.size(); t += 3) {
            Vector2 cell{};
            for (int k = 0; k < 3; ++k) {
                const int i = g.fill.triangles[t + k];
                const Vector2 uv = g.fill.uv[i];
                ASSERT_GE(uv.x, 0.0f);
                ASSERT_LE(uv.x, 1.0f);
                // Undoes the mapping to find where the tile starts. A vertex at x = 1 in the tile
                // from 0.75 to 1.5 has u = 1/3, and 1 - 0.25 gives 0.75 back. If the three
                // vertices disagree, the triangle crosses a tile border.
                const Vector2 origin = Vector2{g.fill.vertices[i].x, g.fill.vertices[i].y} - uv * 0.75f;
                if (k == 0) cell = origin;
                EXPECT_NEAR(origin.x, cell.x, 1e-4f);
                EXPECT_NEAR(origin.y, cell.y, 1e-4f);
                // remainder gives the signed distance to the nearest multiple, so 0.74999 is
                // -0.00001 off the grid. With fmod it would come out as almost 0.75 and fail.
                EXPECT_NEAR(std::remainder(origin.x, 0.75f), 0.0f, 1e-4f);
            }
        }
    }
    // The circle's samples lie on the circle (the handles approximate it within 0.03 %).
    const SplineShapeGeometry circle = Build(Circle(2.0f), 16);
    for (const auto& sample : circle.samples)
        EXPECT_NEAR(sample.position.Magnitude(), 2.0f, 2e-3f);
    EXPECT_EQ(circle.samples.size(), 64u);
}

TEST_F(SplineShapeGeometryTest, FillAndEdgeCanBeSwitchedOff) {
    const Spline square = Linear({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    profile_.fillEnabled = false;
    SplineShapeGeometry g = Build(square);
    EXPECT_TRUE(g.fill.vertices.empty());
    EXPECT_FALSE(g.edge.vertices.empty());
    profile_.fillEnabled = true;
    profile_.edgeEnabled = false;
    g = Build(square);
    EXPECT_FALSE(g.fill.vertices.empty());
    EXPECT_TRUE(g.edge.vertices.empty());
    EXPECT_EQ(g.samples.size(), 4u);  // the curve is still there for the collider
}

TEST_F(SplineShapeGeometryTest, DegenerateInputDrawsNothing) {
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool closed;
        const char* warning;
    };
    const Case cases[] = {
        {"empty", {}, false, "Spline shape Shape has 0 points; an open spline needs 2 to be drawn"},
        {"one point", {{1, 1}}, false, "Spline shape Shape has 1 point; an open spline needs 2 to be drawn"},
        {"two points closed",
         {{0, 0}, {1, 0}},
         true,
         "Spline shape Shape has 2 points; a closed spline needs 3"},
        {"coincident", {{2, 2}, {2, 2}}, false, "Spline shape Shape has no length to draw"},
        {"coincident closed", {{2, 2}, {2, 2}, {2, 2}}, true, "Spline shape Shape has no length to draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both coincident cases expect the same text, so a message left from the first could hide
        // a missing second one.
        log_.Clear();
        const SplineShapeGeometry g = Build(Linear(c.points, c.closed));
        EXPECT_FALSE(g.HasCurve());
        EXPECT_TRUE(g.samples.empty());
        EXPECT_TRUE(g.edge.vertices.empty());
        EXPECT_TRUE(g.fill.vertices.empty());
        EXPECT_TRUE(g.Outline(0.5f).empty());
        EXPECT_TRUE(log_.Contains(c.warning));
        EXPECT_EQ(log_.Count(Log::Level::Error), 0);
    }
    // A flat closed curve still has its strip, but nothing to fill.
    log_.Clear();
    // The path turns back on itself at both ends, where a mitre would divide half the width by the
    // cosine of 90 degrees. The finite check below guards against that.
    const SplineShapeGeometry flat = Build(Linear({{0, 0}, {1, 0}, {2, 0}}, true));
    EXPECT_FALSE(flat.edge.vertices.empty());
    EXPECT_TRUE(flat.fill.vertices.empty());
    EXPECT_TRUE(log_.Contains("Spline shape Shape has no area to fill"));
    for (const Vector3& v : flat.edge.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(SplineShapeGeometryTest, OutlineOffsetKeepsItsDistanceFromEveryEdge) {
    const SplineShapeGeometry g = Build(Linear({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, true));
    const std::vector<Vector2> grown = g.Outline(0.25f);
    ASSERT_EQ(grown.size(), 4u);
    // Moving each side out by 0.25 puts a corner about 0.354 from its old place. Moving the
    // corners themselves by 0.25 would leave the sides only about 0.177 away.
    for (const Vector2& p : grown) {
        EXPECT_NEAR(std::fabs(p.x), 1.25f, 1e-5f);
        EXPECT_NEAR(std::fabs(p.y), 1.25f, 1e-5f);
    }
}

}  // namespace
