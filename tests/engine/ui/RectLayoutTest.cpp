#include <gtest/gtest.h>

#include <cmath>

#include "UITest.h"

namespace uitest {
namespace {

struct ScalerCase {
    float w, h, match, expected;
};

TEST(CanvasScalerMath, ScaleWithScreenSizeTable) {
    const ScalerCase cases[] = {
        {1080, 1920, 0.0f, 1.0f},            // the reference itself
        {540, 960, 0.0f, 0.5f},              // same shape, half size: any match
        {540, 960, 1.0f, 0.5f},              //
        {1080, 960, 0.0f, 1.0f},             // wide: by width
        {1080, 960, 1.0f, 0.5f},             // wide: by height
        {1080, 960, 0.5f, std::sqrt(0.5f)},  // halfway on the logarithmic scale
        {2160, 960, 0.5f, 1.0f},             // twice as wide, half as high: balanced
        {720, 1280, 0.25f, 2.0f / 3.0f},     // a common phone shape
        {1440, 1920, 0.5f, std::sqrt(4.0f / 3.0f)},
        {0, 960, 0.5f, 1.0f},   // a degenerate screen counts as the reference
        {540, 960, NAN, 0.5f},  // a broken match counts as 0
    };
    for (const auto& c : cases) {
        float got = CanvasScaler::ScaleWithScreenSize({c.w, c.h}, {1080, 1920}, c.match);
        EXPECT_NEAR(got, c.expected, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
}

class RectLayoutTest : public UITest {};

TEST_F(RectLayoutTest, RootCanvasCoversTheScreenInCanvasUnits) {
    Screen::Set(540, 960);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    RectTransform* rt = canvas->GetRectTransform();
    EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));
    // A child at the canvas's upper-right corner lands on the screen's upper-right pixel corner.
    RectTransform* corner = RectTransform::CreateObject("Corner", canvas->transform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({200, 100});
    Rect r = corner->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 440);
    EXPECT_FLOAT_EQ(r.y, 910);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);

    // The screen changes: the canvas follows at the next frame and so do its children.
    Screen::Set(1080, 960);
    Frames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(rt->Size(), (Vector2{2160, 1920}));
    EXPECT_FLOAT_EQ(corner->ScreenRect().x, 980);
}

struct RectCase {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in screen pixels
};

TEST_F(RectLayoutTest, AnchorsAndPivotTable) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    // A 400 × 200 parent centred at screen (540, 960): its lower-left corner is at (340, 860).
    RectTransform* parent = RectTransform::CreateObject("Parent", canvas->transform());
    parent->SetSizeDelta({400, 200});
    const RectCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {350, 880, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {630, 990, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {340, 1030, 400, 30}},
        {{0, 0}, {0.5f, 1}, {0, 0}, {5, 0}, {0, 0}, {345, 860, 200, 200}},
        {{0.25f, 0.5f}, {0.25f, 0.5f}, {0, 1}, {0, 0}, {40, 40}, {440, 920, 40, 40}},
    };
    for (const auto& c : cases) {
        RectTransform* rt = RectTransform::CreateObject("Child", parent->transform());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        Rect r = rt->ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        // The pivot's screen position agrees with the rectangle.
        Vector2 p = rt->ScreenPosition();
        EXPECT_NEAR(p.x, c.expected.x + c.expected.width * c.pivot.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y + c.expected.height * c.pivot.y, 1e-3f);
    }
}

TEST_F(RectLayoutTest, OffsetsSizesAndParentChanges) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* parent = RectTransform::CreateObject("Parent", canvas->transform());
    parent->SetSizeDelta({400, 200});
    RectTransform* rt = RectTransform::CreateObject("Stretch", parent->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->Size(), (Vector2{360, 140}));
    EXPECT_EQ(rt->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(rt->SizeDelta(), (Vector2{-40, -60}));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->Size().x, 100);
    EXPECT_FLOAT_EQ(rt->SizeDelta().x, -300);

    // Growing the parent stretches the child with it at once.
    parent->SetSizeDelta({600, 200});
    EXPECT_FLOAT_EQ(rt->Size().x, 300);

    RectTransform* edge = RectTransform::CreateObject("Edge", parent->transform());
    edge->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    EXPECT_NEAR(edge->ScreenRect().y + 50, 960 + 100 - 10, 1e-3f);
    EXPECT_FLOAT_EQ(edge->ScreenRect().height, 50);
}

TEST_F(RectLayoutTest, TransformMovesReadBackAndCornersFollowRotationAndScale) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* rt = RectTransform::CreateObject("Box", canvas->transform());
    rt->SetSizeDelta({100, 50});
    // Moving the object through its Transform (as a tween in world space does) is the new anchored
    // position, and a later frame keeps it.
    rt->transform()->SetPosition({600, 1000, 0});
    EXPECT_EQ(rt->AnchoredPosition(), (Vector2{60, 40}));
    Frames(1);
    EXPECT_EQ(rt->transform()->Position(), (Vector3{600, 1000, 0}));

    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    rt->transform()->SetLocalScale({2, 2, 1});
    auto c = rt->GetWorldCorners();
    // Bottom-left corner (-50, -25) turned a quarter left and doubled: (50, -100).
    EXPECT_NEAR(c[0].x, 650, 1e-3f);
    EXPECT_NEAR(c[0].y, 900, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 1090}));
    EXPECT_FALSE(rt->ContainsScreenPoint({700, 1000}));
}

}  // namespace
}  // namespace uitest
