/*
 * Checks sliders, filled images, aspect fitting, layout groups and canvas group alpha by the
 * rectangles, meshes and values they produce. Tests build a small tree of rects under a canvas,
 * set properties, and read the result either directly or after Frames has run layout and input.
 * Coordinates have y pointing up, so the top of a rect is y + height. Fill meshes are compared
 * with ShouldShow, a separate point-by-point definition of the fill, through the area MeshArea
 * adds up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITest.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class ControlsTest : public UITest {};

// Area covered by a mesh's triangles.
float MeshArea(const UIMesh& m) {
    float area = 0;
    // Three indices make a triangle, and the i + 2 bound leaves out an incomplete one at the end.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges is the triangle's area. The absolute value makes the
        // winding irrelevant, but overlapping triangles are counted twice, so a mesh that covers a
        // spot double shows up as too large.
        area += std::abs(Vector2::Cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

TEST_F(ControlsTest, SliderValueDrivesTheFillAndThePointerDrivesTheValue) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* root = MakeRect("Slider", canvas->transform(), {100, 100}, {400, 40});
    auto* slider = root->gameObject()->AddComponent<Slider>();
    RectTransform* area = RectTransform::CreateObject("FillArea", root->transform());
    // Anchors from corner to corner with no size delta make the area match the 400 × 40 slider.
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    RectTransform* fill = RectTransform::CreateObject("Fill", area->transform());
    fill->gameObject()->AddComponent<Image>();
    // With a size delta of zero the fill has no extent of its own, and its width comes from the
    // part of the track the slider gives it.
    fill->SetSizeDelta({0, 0});
    slider->SetFillRect(fill);
    std::vector<float> changes;
    slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });

    // The value is still 0 and within the new range, so this adds nothing to the list of changes
    // checked below.
    slider->SetMaxValue(200);
    slider->SetValue(50);
    // 50 of 200 is a quarter, and a quarter of the 400 wide track is 100.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 100);
    EXPECT_FLOAT_EQ(fill->ScreenRect().x, 100);
    // Out of range values are clamped; whole numbers round; unchanged values do not notify.
    slider->SetValue(500);
    EXPECT_FLOAT_EQ(slider->Value(), 200);
    slider->SetValue(200);
    slider->SetWholeNumbers(true);
    slider->SetValue(10.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 11);
    // Five SetValue calls have led to three notifications up to here: 500 arrives as 200, the
    // second 200 changes nothing, and 10.6 arrives as 11.
    EXPECT_EQ(changes, (std::vector<float>{50, 200, 11}));
    // Lowering the maximum below the value pulls it down and tells the listeners.
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 400);
    slider->SetValue(NAN);
    EXPECT_TRUE(log_.HasError("Slider value is not a number"));
    EXPECT_FLOAT_EQ(slider->Value(), 5);

    // Right to left: the fill grows from the right edge.
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetValue(1);
    // 1 of 5 is a fifth of 400, so the fill is 80 wide, and from the right edge at 500 it begins
    // at 420.
    EXPECT_FLOAT_EQ(fill->ScreenRect().x, 420);

    // A filled image shows the value by its fill amount.
    auto* fillImage = fill->GetComponent<Image>();
    fillImage->SetType(Image::Type::Filled);
    slider->SetValue(2);
    EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.4f);

    // Pressing along the track sets the value from the pointer (0 at the right end here).
    slider->SetDirection(Slider::Direction::LeftToRight);
    // Whole numbers would round the 3.75 and 1.25 expected below.
    slider->SetWholeNumbers(false);
    Frames(1);
    // Fed input is handled by the next frame. With the left end as 0, x = 400 lies (400 - 100) /
    // 400 = 0.75 along the track, and 0.75 × 5 = 3.75.
    Input::FeedMouseButton(0, true, {400, 120});
    Frames(1);
    EXPECT_NEAR(slider->Value(), 3.75f, 1e-4f);
    // The button is still down, so moving alone drags the value: (200 - 100) / 400 × 5 = 1.25.
    Input::FeedMousePosition({200, 120});
    Frames(1);
    EXPECT_NEAR(slider->Value(), 1.25f, 1e-4f);
    // Released here so that the next button event is a new press and not the rest of this drag.
    Input::FeedMouseButton(0, false, {200, 120});
    Frames(1);
    // Not interactable: the pointer leaves the value alone.
    slider->SetInteractable(false);
    // The right end of the track, where an interactable slider would take the value 5.
    Input::FeedMouseButton(0, true, {500, 120});
    Frames(1);
    EXPECT_NEAR(slider->Value(), 1.25f, 1e-4f);
}

// Whether a point of a 200 × 100 rectangle centred at the origin is shown by a fill, written straight from
// the fill's definition.
bool ShouldShow(Image::FillMethod method, int origin, bool clockwise, float amount, Vector2 p) {
    // Origin 0 measures from the left edge at x = -100 and any other origin from the right.
    // Vertical does the same with the bottom and the top.
    if (method == Image::FillMethod::Horizontal)
        return origin == 0 ? p.x + 100 < 200 * amount : 100 - p.x < 200 * amount;
    if (method == Image::FillMethod::Vertical)
        return origin == 0 ? p.y + 50 < 100 * amount : 50 - p.y < 100 * amount;
    const float startDeg[4] = {270, 0, 90, 180};  // bottom, right, top, left
    float a = std::atan2(p.y, p.x) * 180 / 3.14159265f;
    // atan2 angles grow counter-clockwise, so a clockwise sweep is the start angle minus the
    // point's angle.
    float travelled = clockwise ? startDeg[origin] - a : a - startDeg[origin];
    // Brings the angle into 0 to 360. The difference can be as low as -450, so adding 360 would
    // not be enough for fmod, which keeps the sign. Clockwise from the bottom, the point (-50,
    // -25) is at about -153.4 degrees: 270 + 153.4 = 423.4, which wraps to 63.4 and is shown by a
    // quarter fill.
    travelled = std::fmod(travelled + 720, 360);
    return travelled < 360 * amount;
}

TEST_F(ControlsTest, FillAmountsCoverTheirShareOfTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Bar", canvas->transform(), {0, 0}, {200, 100});
    // A centred pivot puts the mesh around the origin, from -100 to 100 and -50 to 50, as
    // ShouldShow expects.
    img->GetRectTransform()->SetPivot({0.5f, 0.5f});
    img->SetType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.3f},  {Image::FillMethod::Horizontal, 1, true, 0.75f},
        {Image::FillMethod::Vertical, 0, true, 0.5f},    {Image::FillMethod::Vertical, 1, true, 0.1f},
        {Image::FillMethod::Radial360, 0, true, 0.25f},  {Image::FillMethod::Radial360, 2, false, 0.5f},
        {Image::FillMethod::Radial360, 3, true, 0.125f}, {Image::FillMethod::Radial360, 1, true, 0.9f},
        {Image::FillMethod::Radial360, 0, true, 1.0f},   {Image::FillMethod::Horizontal, 0, true, 0.0f},
    };
    for (const auto& c : cases) {
        // One image serves all the cases, so each sets all four properties and nothing carries
        // over from the case before.
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        UIMesh mesh;
        img->PopulateMesh(mesh, Color::White());
        // The area covered must match the share of the rectangle's sample points the fill should show.
        int inside = 0;
        // Samples sit at the centres of 200 × 100 unit squares, so each stands for an area of 1
        // and the count compares directly with the mesh area. A horizontal 0.3 gives 60 columns of
        // 100, or 6000. Slanted radial edges cut through squares, hence the tolerance of 150 in
        // 20000.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 100; ++y)
                if (ShouldShow(c.method, c.origin, c.clockwise, c.amount, {x - 99.5f, y - 49.5f})) ++inside;
        EXPECT_NEAR(MeshArea(mesh), static_cast<float>(inside), 150.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
        // Texture coordinates follow positions (v down the picture).
        for (auto& v : mesh.vertices) {
            // The fill crops the picture and does not squeeze it: at 0.3 from the left the cut is
            // at x = -40, where u is 60 / 200 = 0.3.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f);
            EXPECT_NEAR(v.uv.y, 1 - (v.position.y + 50) / 100, 1e-4f);
        }
    }
    // A clockwise quarter from the bottom covers the lower-left quadrant (from six o'clock to nine).
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(0);
    img->SetFillClockwise(true);
    img->SetFillAmount(0.25f);
    UIMesh mesh;
    img->PopulateMesh(mesh, Color::White());
    for (auto& v : mesh.vertices) {
        EXPECT_LE(v.position.x, 1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
    // Not a number becomes 0, an empty fill, and does not keep the 0.25 set before.
    img->SetFillAmount(NAN);
    EXPECT_EQ(img->FillAmount(), 0.0f);
}

TEST_F(ControlsTest, PreserveAspectFitsInsideByThePivot) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    // A square sprite is stood in for by the plain image's size hook through a subclass.
    struct SquareImage : Image {
        Vector2 SpriteSize() const override { return {64, 64}; }
    };
    RectTransform* rt = MakeRect("Icon", canvas->transform(), {0, 0}, {200, 100});
    auto* img = rt->gameObject()->AddComponent<SquareImage>();
    img->SetPreserveAspect(true);
    // The largest square inside 200 × 100 has the height as its side: 64 × 100 / 64 = 100.
    Rect r = img->DrawRect();
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.height, 100);
    EXPECT_EQ(r.x, 0);  // pivot at the left
    img->SetNativeSize();
    EXPECT_EQ(rt->Size(), (Vector2{64, 64}));
}

TEST_F(ControlsTest, LayoutGroupsPlaceClonedChildren) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* row = MakeRect("Row", canvas->transform(), {0, 0}, {500, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({10, 10, 5, 5});
    h->SetSpacing(20);
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < 3; ++i)
        MakeRect("Cell" + std::to_string(i), row->transform(), {0, 0}, {100, 50});
    // Inactive children take no place.
    MakeRect("Hidden", row->transform(), {0, 0}, {100, 50})->gameObject()->SetActive(false);
    Frames(1);
    // Block of 3 × 100 + 2 × 20 = 340 centred in the 480 inner width: starts at 10 + 70.
    for (int i = 0; i < 3; ++i) {
        Rect r = row->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        // Each cell begins one width and one gap after the last: 80, 200, 320. Had the hidden
        // child counted, the block would be 460 wide and start at 20.
        EXPECT_FLOAT_EQ(r.x, 80 + 120 * i);
        // The inner height is 100 - 5 - 5 = 90, so a 50 high cell sits at 5 + (90 - 50) / 2 = 25.
        EXPECT_FLOAT_EQ(r.y, 25);
    }

    RectTransform* column = MakeRect("Column", canvas->transform(), {0, 500}, {200, 400});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(10);
    // The group sets the width only, so the lines stretch from 50 to the column's 200 and keep
    // their height of 30.
    v->SetChildControlSize(true, false);
    for (int i = 0; i < 2; ++i)
        MakeRect("Line" + std::to_string(i), column->transform(), {0, 0}, {50, 30});
    // Lays out at once, without waiting for a frame as the row did.
    v->LayoutNow();
    Rect first = column->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    Rect second = column->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(first.y, 870);  // top of the column at 900
    // The second line lies a gap and its own height below the first: 870 - 10 - 30 = 830.
    EXPECT_FLOAT_EQ(second.y, 830);
    EXPECT_FLOAT_EQ(first.width, 200);

    RectTransform* grid = MakeRect("Grid", canvas->transform(), {0, 1000}, {330, 600});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 80});
    g->SetSpacing({10, 20});
    g->SetPadding({5, 0, 10, 0});
    for (int i = 0; i < 7; ++i)
        MakeRect("Tile" + std::to_string(i), grid->transform(), {0, 0}, {10, 10});
    Frames(1);
    // After the left padding 325 is free. Three cells with two gaps take 320 and a fourth does not
    // fit, so seven tiles need three rows.
    EXPECT_EQ(g->ColumnCount(), 3);
    EXPECT_EQ(g->RowCount(), 3);
    struct Expect {
        int index;
        float x, top;
    };
    // Tiles fill row by row from the top left. The first top is 1600 - 10 = 1590, each row is 80 +
    // 20 = 100 lower, and column 2 starts at 5 + 2 × 110 = 225.
    for (Expect e : {Expect{0, 5, 1590}, Expect{2, 225, 1590}, Expect{3, 5, 1490}, Expect{6, 5, 1390}}) {
        Rect r =
            grid->transform()->GetChild(e.index)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FLOAT_EQ(r.x, e.x) << e.index;
        EXPECT_FLOAT_EQ(r.y + r.height, e.top) << e.index;
        EXPECT_EQ(r.size(), (Vector2{100, 80}));
    }
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    Frames(1);
    // Two columns hold seven tiles in four rows, the last with a single tile.
    EXPECT_EQ(g->RowCount(), 4);
}

TEST_F(ControlsTest, CanvasGroupAlphaMultipliesDrawnColours) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {100, 100});
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* inner = MakeRect("Inner", panel->transform(), {0, 0}, {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = inner->gameObject()->AddComponent<Image>();
    img->SetColor({1, 0, 0, 0.8f});
    Frames(1);
    auto& items = Engine::Current().System<UISystem>().CollectDrawList();
    // Only the image draws; the two groups add no item of their own. It is an assertion because
    // items[0] is used next.
    ASSERT_EQ(items.size(), 1u);
    UIMesh mesh;
    UISystem::BuildScreenMesh(items[0], mesh);
    // The alphas of both nested groups multiply into the image's own: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_NEAR(mesh.vertices[0].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(mesh.vertices[0].position, (Vector2{0, 0}));
    EXPECT_EQ(mesh.vertices[2].position, (Vector2{100, 100}));
}

}  // namespace
}  // namespace uitest
