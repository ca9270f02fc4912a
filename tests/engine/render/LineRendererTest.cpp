/*
 * Checks the band of triangles that a line renderer builds from its points, and how it looks once
 * drawn. BuildBand() fills a vector with three vertices per triangle, which the tests measure by
 * size, extent or single vertices. Two tests also read pixels from a rendered frame, where
 * overlaps and cap shapes show. Settings are changed between builds, and the next build has to
 * reflect them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTest.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using namespace engine;

class LineRendererTest : public RenderTest {
protected:
    LineRenderer* Line(std::vector<Vector3> pts, float width) {
        auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
        lr->SetPositions(pts);
        lr->startWidth = lr->endWidth = width;
        return lr;
    }
    // Smallest rectangle round the band's positions. The band must not be empty: the start values
    // would come back as a width of -2e9.
    static Rect Extent(const std::vector<LineRenderer::BandVertex>& band) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : band) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(LineRendererTest, CapsReachHalfTheWidthBeyondTheEnds) {
    struct Case {
        int capVertices;
        int triangles;  // 2 for the segment, then a fan of capVertices + 1 per end
        float reach;    // how far past each end the band goes
    };
    // Odd counts cut the half circle into an even number of steps, so one vertex points straight
    // outwards and reaches the full 0.5. Two cap vertices would make three steps of 60° and reach
    // only 0.5 × sin 60° = 0.43.
    const Case cases[] = {{0, 2, 0.0f}, {1, 6, 0.5f}, {5, 14, 0.5f}, {9, 22, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capVertices);
        LineRenderer* lr = Line({{-2, 0, 0}, {2, 0, 0}}, 1.0f);
        lr->numCapVertices = c.capVertices;
        std::vector<LineRenderer::BandVertex> band;
        lr->BuildBand(band);
        EXPECT_EQ(band.size(), static_cast<size_t>(c.triangles) * 3);
        Rect e = Extent(band);
        EXPECT_NEAR(e.x, -2 - c.reach, 1e-4f);
        EXPECT_NEAR(e.x + e.width, 2 + c.reach, 1e-4f);
        EXPECT_NEAR(e.height, 1.0f, 1e-4f);
        DestroyImmediate(lr->gameObject());
    }
}

TEST_F(LineRendererTest, RoundCapsShowOnThePicture) {
    Camera* cam = MakeCamera(4);  // 16 pixels per unit; the origin at pixel (48, 64)
    cam->backgroundColor = Color::Black();
    LineRenderer* lr = Line({{-1, 0, 0}, {1, 0, 0}}, 1.0f);
    auto pixelAt = [&](float wx, float wy) {
        Frames(1);
        Vector3 s = cam->WorldToScreenPoint({wx, wy, 0});
        return device_->CapturePicture()->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(pixelAt(0, 0), white);
    EXPECT_EQ(pixelAt(1.3f, 0), black);  // square end: nothing past the end point
    lr->numCapVertices = 8;
    EXPECT_EQ(pixelAt(1.3f, 0), white);
    // 0.3 past the end and 0.45 up is 0.54 from the end point, outside the radius of 0.5; a square
    // cap would cover it.
    EXPECT_EQ(pixelAt(1.3f, 0.45f), black);  // a round cap, not a square one
}

TEST_F(LineRendererTest, CornersNeitherOverlapNorCrack) {
    // A see-through line: a corner drawn twice would be brighter, a crack darker.
    Camera* cam = MakeCamera(4);
    cam->backgroundColor = Color::Black();
    LineRenderer* lr = Line({{-2, -1, 0}, {0, 1, 0}, {2, -1, 0}}, 0.8f);
    lr->startColor = lr->endColor = Color(1, 1, 1, 0.5f);
    for (int corners : {0, 4}) {
        SCOPED_TRACE(corners);
        lr->numCornerVertices = corners;
        std::vector<LineRenderer::BandVertex> band;
        lr->BuildBand(band);
        if (corners == 0) {
            EXPECT_EQ(band.size(), 12u);  // two quads sharing their mitred corners
        }
        Frames(1);
        auto shot = device_->CapturePicture();
        Vector3 mid = cam->WorldToScreenPoint({-1, 0, 0});
        const int plain = shot->GetPixel(static_cast<int>(mid.x), static_cast<int>(mid.y)).r;
        // Half-transparent white over black gives about 128; blended twice it would reach about
        // 191.
        EXPECT_NEAR(plain, 128, 2);
        // Every lit pixel around the corner has the plain segment's shade.
        Vector3 corner = cam->WorldToScreenPoint({0, 1, 0});
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx) {
                int r = shot->GetPixel(static_cast<int>(corner.x) + dx, static_cast<int>(corner.y) + dy).r;
                if (r != 0) {
                    EXPECT_NEAR(r, plain, 2) << dx << "," << dy;
                }
            }
    }
}

TEST_F(LineRendererTest, WidthAndColourGoFromStartToEnd) {
    LineRenderer* lr = Line({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 1.0f);
    lr->startWidth = 2.0f;
    lr->endWidth = 0.0f;
    lr->widthMultiplier = 0.5f;
    lr->startColor = Color::Red();
    lr->endColor = Color::Blue();
    std::vector<LineRenderer::BandVertex> band;
    lr->BuildBand(band);
    ASSERT_FALSE(band.empty());
    // The line lies along y = 0, so the highest y at x = 1 is half the width there. The share is
    // taken by length, 1 of 3 units; counted by points it would be one half.
    float halfAtMiddle = 0;
    for (const auto& v : band)
        if (std::abs(v.position.x - 1.0f) < 1e-4f) halfAtMiddle = std::max(halfAtMiddle, v.position.y);
    // One third of the way: width 2 × (1 − 1/3) × 0.5.
    EXPECT_NEAR(halfAtMiddle, 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(band.front().color, Color::Red());
    // The first segment's quad takes vertices 0 to 5, so vertex 6 opens the second segment at the
    // middle point.
    EXPECT_EQ(band[6].color, Color::Lerp(Color::Red(), Color::Blue(), 1.0f / 3.0f));
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndLoopsClose) {
    LineRenderer* lr = Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1f);
    lr->transform()->SetPosition({10, 0, 0});
    std::vector<LineRenderer::BandVertex> band;
    lr->BuildBand(band);
    EXPECT_NEAR(Extent(band).x, 0.0f, 1e-3f);  // world points: the object's place is ignored
    lr->useWorldSpace = false;
    lr->BuildBand(band);
    // BuildBand replaces the old contents: world points left over from the first build would hold
    // the minimum at 0.
    EXPECT_NEAR(Extent(band).x, 10.0f, 1e-3f);
    size_t open = band.size();
    lr->loop = true;
    lr->BuildBand(band);
    EXPECT_GT(band.size(), open);  // the closing segment and its corners
}

TEST_F(LineRendererTest, DegenerateLinesDrawNothing) {
    std::vector<LineRenderer::BandVertex> band;
    LineRenderer* lr = Line({}, 1.0f);
    lr->BuildBand(band);
    EXPECT_TRUE(band.empty());
    // Points that coincide give no direction, so there is neither a segment nor an end to cap,
    // even with cap vertices set.
    lr->SetPositions(std::vector<Vector3>{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    lr->numCapVertices = 4;
    lr->BuildBand(band);
    EXPECT_TRUE(band.empty());
    // A sharp turn back keeps its mitre short.
    lr->SetPositions(std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {0, 0.01f, 0}});
    // The line turns back at an angle of about 0.005 radians. An unlimited mitre at width 1 would
    // run some 200 units past the corner; the band has to end before x = 4.
    lr->numCapVertices = 0;
    lr->BuildBand(band);
    EXPECT_LT(Extent(band).x + Extent(band).width, 2.0f + 2.0f);
    Frames(1);
}

}  // namespace
}  // namespace rendertest
