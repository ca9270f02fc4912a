#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "UITest.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFontMetrics.h"
#include "engine/ui/UIGlyphAtlas.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

// Labels on a 1080 × 1920 canvas (one canvas unit is one pixel) with the default font.
class LabelTest : public UITest {
protected:
    Text* MakeLabel(const std::string& text, Vector2 size, float fontSize = 40) {
        if (!canvas_) canvas_ = MakeCanvas("Canvas", 0);
        RectTransform* rt = MakeRect("Label", canvas_->transform(), {100, 100}, size);
        auto* label = rt->gameObject()->AddComponent<Text>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        return label;
    }
    Canvas* canvas_ = nullptr;
};

// A glyph's box as SDL_ttf gives it for the face of the default font that draws it (hinted as Font
// hints), in pixels at a size.
struct TtfBox {
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
};

TtfBox BoxOf(Font& font, char32_t c, int px, bool bold) {
    Font* face = font.HasGlyph(c) ? &font : font.Fallback().get();
    if (bold && face->BoldFace()) face = face->BoldFace().get();
    TtfBox b;
    TTF_Font* f = TTF_OpenFont(face->Path().c_str(), px);
    if (!f) return b;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    int advance = 0;
    TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &b.minx, &b.maxx, &b.miny, &b.maxy, &advance);
    TTF_CloseFont(f);
    return b;
}

// Characters whose ink does not start at the pen or stops short of the ascent: a 'j' reaching back left
// of the pen, capitals with marks above the ascent, a descender, and one only the fallback has.
struct GlyphCase {
    char32_t c;
    bool bold;
};
constexpr GlyphCase kGlyphCases[] = {{U'j', false},     {U'\u00C4', false}, {U'\u00C5', false},
                                     {U'g', false},     {U'A', false},      {U'j', true},
                                     {U'\u00C4', true}, {U'\u2605', false}};

TEST(UIGlyphAtlasTest, InkedPartsKeepTheirPlaceAgainstThePen) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    UIGlyphAtlas& atlas = UIGlyphAtlas::For(font);
    for (const GlyphCase& gc : kGlyphCases) {
        SCOPED_TRACE(testing::Message()
                     << "U+" << std::hex << static_cast<unsigned>(gc.c) << " bold " << gc.bold);
        const UIGlyphAtlas::GlyphImage& img = atlas.Glyph(gc.c, 40, gc.bold);
        ASSERT_GE(img.page, 0);
        // The inked part is the glyph's box, give or take a faint edge.
        TtfBox b = BoxOf(*font, gc.c, 40, gc.bold);
        EXPECT_NEAR(img.left, b.minx, 1);
        EXPECT_NEAR(img.left + img.width, b.maxx, 1);
        EXPECT_NEAR(img.top, b.maxy, 1);
        EXPECT_NEAR(img.top - img.height, b.miny, 1);
    }
    EXPECT_LT(atlas.Glyph(U'j', 40, false).left, -1);
    EXPECT_GT(atlas.Glyph(U'\u00C4', 40, false).top, font->Ascent(40) + 1);
}

TEST(UIGlyphAtlasTest, GlyphsAreCutIntoPagesAndStandOnTheBaseline) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    UIGlyphAtlas& atlas = UIGlyphAtlas::For(font);
    EXPECT_EQ(&UIGlyphAtlas::For(font), &atlas);

    const UIGlyphAtlas::GlyphImage& a = atlas.Glyph(U'A', 40, false);
    ASSERT_GE(a.page, 0);
    EXPECT_EQ(&atlas.Glyph(U'A', 40, false), &a);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 20);
    // Only the inked part is kept: a capital's image is about as tall as the capital, which stands on
    // the baseline, and narrower than its advance.
    EXPECT_NEAR(a.top, a.height, 2);
    EXPECT_LE(a.width, font->Advance(U'A', 40) + 1);
    const UIGlyphAtlas::GlyphImage& g = atlas.Glyph(U'g', 40, false);
    EXPECT_GT(g.height - g.top, 4) << "a descender reaches below the baseline";
    // A character the rounded face lacks comes from the fallback, placed by the fallback's bearings.
    const UIGlyphAtlas::GlyphImage& star = atlas.Glyph(U'\u2605', 40, false);
    ASSERT_GE(star.page, 0);
    EXPECT_NEAR(star.top, star.height, 4);
    EXPECT_EQ(atlas.Glyph(U' ', 40, false).page, -1);
    EXPECT_EQ(atlas.Glyph(U'\r', 40, false).page, -1);
    // Sizes and styles are separate images.
    EXPECT_GT(atlas.Glyph(U'A', 80, false).height, a.height + 15);
    EXPECT_NE(&atlas.Glyph(U'A', 40, true), &a);

    // The image is in the page: coverage inside it.
    const Texture* page = atlas.PageTexture(a.page);
    ASSERT_NE(page, nullptr);
    int inked = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            inked += page->GetPixel(x, UIGlyphAtlas::kPageSize - 1 - y).a > 128;
    EXPECT_GT(inked, a.width * a.height / 8);
}

TEST(UIFontMetricsTest, MeasuresAtWholePixelsAndRoughlyWithoutAFont) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    // Half a pixel per unit: size 40 is drawn at 20 pixels and measured there, in units.
    UIFontMetrics half(font.get(), 0.5f);
    EXPECT_EQ(half.PixelSize(40), 20);
    EXPECT_FLOAT_EQ(half.UnitsPerPixel(40), 2);
    EXPECT_FLOAT_EQ(half.Advance(U'W', 40, false), 2 * font->Advance(U'W', 20));
    EXPECT_FLOAT_EQ(half.LineHeight(40), 2 * font->LineHeight(20));
    EXPECT_EQ(half.Advance(U'\n', 40, false), 0);
    EXPECT_FLOAT_EQ(half.Advance(U'\t', 40, false), 4 * half.Advance(U' ', 40, false));

    UIFontMetrics none(nullptr, 1.0f);
    EXPECT_GT(none.Advance(U'a', 20, false), 0);
    EXPECT_GT(none.LineHeight(20), none.Ascent(20));
}

TEST_F(LabelTest, PreferredSizeWrappingAndOverflow) {
    Text* label = MakeLabel("Level 12", {1000, 100});
    float w = label->PreferredWidth();
    EXPECT_GT(w, 100);
    EXPECT_LT(w, 400);
    EXPECT_EQ(label->Layout().lineCount, 1);
    float oneLine = label->PreferredHeight();
    EXPECT_NEAR(oneLine, Font::Default()->Ascent(40) + Font::Default()->Descent(40), 0.5f);

    // Doubling the size doubles the width within whole-pixel rounding.
    label->SetFontSize(80);
    EXPECT_NEAR(label->PreferredWidth(), 2 * w, 8);
    label->SetFontSize(40);

    // A narrow rectangle wraps between the words; overflow keeps one line running past it.
    label->GetRectTransform()->SetSizeDelta({w * 0.7f, 100});
    EXPECT_EQ(label->Layout().lineCount, 2);
    EXPECT_GT(label->PreferredHeight(), oneLine * 1.5f);
    EXPECT_NEAR(label->PreferredWidth(), w, 0.01f) << "the preferred width ignores wrapping";
    label->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->Layout().lineCount, 1);

    // Truncation leaves out the lines below the rectangle.
    label->SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);
    label->SetText("one\ntwo\nthree");
    label->GetRectTransform()->SetSizeDelta({1000, oneLine * 1.6f});
    label->SetVerticalOverflow(Text::VerticalWrapMode::Truncate);
    std::string shown;
    for (auto& g : label->Layout().glyphs)
        shown += static_cast<char>(g.codepoint);
    EXPECT_EQ(shown, "one");
    label->SetVerticalOverflow(Text::VerticalWrapMode::Overflow);
    EXPECT_EQ(label->Layout().glyphs.size(), 11u);
}

TEST_F(LabelTest, SpacingAlignmentAndCanvasScale) {
    Text* label = MakeLabel("ABC", {1000, 200});
    float w = label->PreferredWidth();
    label->SetCharacterSpacing(50);  // half the size after each character but the last
    EXPECT_NEAR(label->PreferredWidth(), w + 2 * 20, 0.01f);
    label->SetCharacterSpacing(0);

    label->SetText("A\nA");
    float h = label->PreferredHeight();
    label->SetLineSpacing(100);
    EXPECT_NEAR(label->PreferredHeight(), h + 40, 0.01f);
    label->SetLineSpacing(0);

    label->SetText("ABC");
    label->SetAlignment(TextAnchor::MiddleRight);
    Rect r = label->GetRectTransform()->GetRect();
    const auto& layout = label->Layout();
    EXPECT_NEAR(layout.glyphs.front().pen.x, r.x + r.width - w, 0.01f);

    // On a screen half the reference size the canvas units stay, the pixels halve: the layout keeps its
    // shape, measured at 20-pixel glyphs.
    Screen::Set(540, 960);
    Frames(1);
    EXPECT_FLOAT_EQ(label->PixelsPerUnit(), 0.5f);
    EXPECT_NEAR(label->PreferredWidth(), w, w * 0.06f);
}

// A label whose object zooms keeps the glyphs of its canvas's scale when asked to: its mesh is the same
// at every scale (the transform scales it) and the atlas rasterises nothing new.
TEST_F(LabelTest, GlyphsAtCanvasScaleStayWhileTheLabelZooms) {
    Text* label = MakeLabel("Zoom 73%", {1000, 200});
    label->SetGlyphsAtCanvasScale(true);
    Frames(1);
    std::vector<UIMesh> rest;
    label->PopulateMeshes(rest, Color::White());
    ASSERT_EQ(rest.size(), 1u);
    const Texture* page = rest[0].texture;
    const uint64_t version = page->Version();
    for (float scale : {1.7f, 0.35f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        label->transform()->SetLocalScale({scale, scale, 1.0f});
        Frames(1);
        std::vector<UIMesh> zoomed;
        label->PopulateMeshes(zoomed, Color::White());
        ASSERT_EQ(zoomed.size(), 1u);
        ASSERT_EQ(zoomed[0].vertices.size(), rest[0].vertices.size());
        for (size_t v = 0; v < rest[0].vertices.size(); ++v) {
            EXPECT_EQ(zoomed[0].vertices[v].position, rest[0].vertices[v].position);
            EXPECT_EQ(zoomed[0].vertices[v].uv, rest[0].vertices[v].uv);
        }
        EXPECT_EQ(page->Version(), version);
    }
    // Without it the glyphs follow the drawn size: new ones are rasterised for it.
    label->SetGlyphsAtCanvasScale(false);
    Frames(1);
    std::vector<UIMesh> own;
    label->PopulateMeshes(own, Color::White());
    EXPECT_NE(page->Version(), version);
}

TEST_F(LabelTest, MeshesTakeColoursFromTheLabelTagsAndGroups) {
    Text* label = MakeLabel("a<color=#00ff00>b</color>", {1000, 100});
    label->SetColor({1, 0, 0, 1});
    label->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frames(1);
    auto& items = Engine::Current().System<UISystem>().CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    std::vector<UIMesh> meshes;
    UISystem::BuildScreenMeshes(items[0], meshes);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].vertices.size(), 8u);
    EXPECT_NE(meshes[0].texture, nullptr);
    EXPECT_EQ(meshes[0].vertices[0].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(meshes[0].vertices[4].color, (Color{0, 1, 0, 0.5f}));
    // The glyphs sit inside the label's screen rectangle, the second right of the first.
    Rect screen = label->GetRectTransform()->ScreenRect();
    for (const UIVertex& v : meshes[0].vertices) {
        EXPECT_GE(v.position.x, screen.x - 2);
        EXPECT_LE(v.position.y, screen.y + screen.height + 2);
        EXPECT_GE(v.position.y, screen.y + screen.height - 60);
    }
    EXPECT_GT(meshes[0].vertices[4].position.x, meshes[0].vertices[0].position.x + 10);

    // Rich text off shows the tags as written.
    label->SetSupportRichText(false);
    EXPECT_EQ(label->Layout().glyphs.size(), 25u);
}

TEST_F(LabelTest, GlyphQuadsStandOnTheBaselineAtTheirBearing) {
    // One canvas unit is one pixel: quads are the glyph boxes at the pens, in the label's space (y up).
    Text* label = MakeLabel("j\xC3\x84g<b>j\xC3\x84</b>", {1000, 100});
    Frames(1);
    ASSERT_FLOAT_EQ(label->PixelsPerUnit(), 1.0f);
    const auto& glyphs = label->Layout().glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    std::vector<UIMesh> meshes;
    label->PopulateMeshes(meshes, Color::White());
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0].vertices.size(), 4 * glyphs.size());
    std::shared_ptr<Font> font = Font::Default();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TextLayout::Glyph& g = glyphs[i];
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t v = 4 * i; v < 4 * i + 4; ++v) {
            lo = {std::min(lo.x, meshes[0].vertices[v].position.x),
                  std::min(lo.y, meshes[0].vertices[v].position.y)};
            hi = {std::max(hi.x, meshes[0].vertices[v].position.x),
                  std::max(hi.y, meshes[0].vertices[v].position.y)};
        }
        TtfBox b = BoxOf(*font, g.codepoint, 40, g.bold);
        EXPECT_NEAR(lo.x, g.pen.x + b.minx, 1);
        EXPECT_NEAR(hi.x, g.pen.x + b.maxx, 1);
        EXPECT_NEAR(hi.y, g.pen.y + b.maxy, 1);
        EXPECT_NEAR(lo.y, g.pen.y + b.miny, 1);
    }
    EXPECT_TRUE(glyphs[3].bold);
}

TEST_F(LabelTest, FormattedTextAndBadSettings) {
    Text* label = MakeLabel("", {400, 100});
    EXPECT_TRUE(label->Layout().glyphs.empty());
    label->SetTextFormat("{0:n0}", 1234567);
    EXPECT_EQ(label->GetText(), "1,234,567");
    label->SetFontSize(-3);
    label->SetFontSize(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(label->FontSize(), 40);
    EXPECT_TRUE(log_.Has(Log::Level::Error, "Label font size must be a positive number"));
}

}  // namespace
}  // namespace uitest
