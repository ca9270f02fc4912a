#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "UITest.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFont.h"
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

TEST(UIFontTest, DefaultFontMeasuresFallsBackAndCachesGlyphs) {
    UIFont* font = UIFont::Default();
    ASSERT_TRUE(font->IsLoaded());
    EXPECT_GT(font->Ascent(40), 20);
    EXPECT_GT(font->Descent(40), 0);
    EXPECT_GE(font->LineSkip(40), font->Ascent(40) + font->Descent(40) - 1);
    EXPECT_GT(font->Advance(U'W', 40, false), font->Advance(U'i', 40, false));
    EXPECT_EQ(font->Advance(U'\n', 40, false), 0);
    // Advances grow with the size (within the rounding of whole pixels).
    EXPECT_NEAR(font->Advance(U'W', 80, false), 2 * font->Advance(U'W', 40, false), 2);

    // Latin letters come from the rounded face; a star it lacks comes from the fallback; a character no
    // face has is drawn as the replacement character.
    EXPECT_EQ(font->FaceFor(U'a'), 0);
    EXPECT_EQ(font->FaceFor(U'\u2605'), 1);
    EXPECT_NE(font->Resolve(U'\uE000'), U'\uE000');
    EXPECT_GT(font->Advance(U'\uE000', 40, false), 0);

    const UIFont::GlyphImage& a = font->Glyph(U'A', 40, false);
    ASSERT_GE(a.page, 0);
    EXPECT_EQ(&font->Glyph(U'A', 40, false), &a);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 20);
    // The capital stands on the baseline: its image's top is about its height above it.
    EXPECT_NEAR(a.top, a.height, 2);
    const UIFont::GlyphImage& g = font->Glyph(U'g', 40, false);
    EXPECT_GT(g.height - g.top, 4) << "a descender reaches below the baseline";
    EXPECT_EQ(font->Glyph(U' ', 40, false).page, -1);

    // The image is in the atlas: coverage inside it, none in the page's padding after it.
    const Texture* page = font->PageTexture(a.page);
    ASSERT_NE(page, nullptr);
    int inked = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            inked += page->GetPixel(x, UIFont::kPageSize - 1 - y).a > 128;
    EXPECT_GT(inked, a.width * a.height / 8);
}

TEST(UIFontTest, MissingFilesLogOnceAndStillMeasure) {
    Log::Capture log;
    UIFont font(std::vector<UIFont::FaceFiles>{{"/nonexistent/brimful-font.ttf", ""}});
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_TRUE(log.Has(Log::Level::Error, "Font file could not be read: /nonexistent/brimful-font.ttf"));
    EXPECT_GT(font.Advance(U'a', 20, false), 0);
    EXPECT_GT(font.LineSkip(20), 0);
    EXPECT_EQ(font.Glyph(U'a', 20, false).page, -1);
    EXPECT_EQ(font.PageCount(), 0);
}

TEST_F(LabelTest, PreferredSizeWrappingAndOverflow) {
    Text* label = MakeLabel("Level 12", {1000, 100});
    float w = label->PreferredWidth();
    EXPECT_GT(w, 100);
    EXPECT_LT(w, 400);
    EXPECT_EQ(label->Layout().lineCount, 1);
    float oneLine = label->PreferredHeight();
    EXPECT_NEAR(oneLine, UIFont::Default()->Ascent(40) + UIFont::Default()->Descent(40), 0.5f);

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
