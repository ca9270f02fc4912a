#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

namespace rendertest {
namespace {

using namespace engine;

class TextTest : public RenderTest {};

TEST_F(TextTest, DefaultFontIsTheRoundedOneWithDejaVuBehind) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_NE(font->Path().find("Comfortaa"), std::string::npos);
    ASSERT_TRUE(font->Fallback());
    EXPECT_NE(font->Fallback()->Path().find("DejaVuSans"), std::string::npos);
    EXPECT_EQ(Font::Default(), font);  // shared
}

TEST_F(TextTest, MeasuresScaleWithSizeAndAddUp) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    float a = font->Advance(U'a', 32), b = font->Advance(U'b', 32);
    EXPECT_GT(a, 0);
    EXPECT_FLOAT_EQ(font->MeasureWidth("ab", 32), a + b);
    EXPECT_NEAR(font->Advance(U'a', 64), 2 * a, 2.0f);
    EXPECT_GT(font->LineHeight(32), font->Ascent(32));
    EXPECT_GT(font->Descent(32), 0);
    EXPECT_EQ(font->MeasureWidth("ab\ncdef", 32), a + b);  // one line only
}

TEST_F(TextTest, GlyphsAreCachedAndMissingOnesComeFromTheFallback) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const Font::Glyph* g = font->GetGlyph(U'W', 24);
    ASSERT_TRUE(g && g->texture);
    EXPECT_EQ(font->GetGlyph(U'W', 24), g);
    int cached = font->CachedGlyphCount();
    font->GetGlyph(U'W', 24);
    EXPECT_EQ(font->CachedGlyphCount(), cached);
    EXPECT_EQ(font->GetGlyph(U' ', 24)->texture, nullptr);  // nothing to draw, only an advance
    EXPECT_GT(font->GetGlyph(U' ', 24)->advance, 0);

    // A character the rounded font lacks (a Cyrillic letter here) is drawn from DejaVu.
    const char32_t zhe = U'\u0416';
    if (!font->HasGlyph(zhe)) {
        ASSERT_TRUE(font->Fallback()->HasGlyph(zhe));
        EXPECT_EQ(font->Advance(zhe, 24), font->Fallback()->Advance(zhe, 24));
        EXPECT_TRUE(font->GetGlyph(zhe, 24)->texture);
    }
}

TEST_F(TextTest, MissingFontFileIsAnErrorLine) {
    EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
    EXPECT_TRUE(log_.Contains("Font could not be loaded: /no/such/font.ttf"));
}

TEST_F(TextTest, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(Font::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
    EXPECT_EQ(Font::DecodeUtf8("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(Font::DecodeUtf8("\xFFz"), U"\uFFFDz");
}

TEST_F(TextTest, WorldTextIsDrawnAroundItsAnchor) {
    Camera* cam = MakeCamera(4);  // 16 pixels per unit, origin at (48, 64)
    cam->backgroundColor = Color::Black();
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->text = "HI";
    tm->characterSize = 2.0f;  // em of 2 units: 32 pixels
    tm->color = Color::Green();
    Vector2 size = tm->LocalSize();
    EXPECT_GT(size.x, 1.0f);
    EXPECT_GT(size.y, 1.5f);

    auto litColumns = [&](int& first, int& last) {
        Frames(1);
        auto shot = device_->CapturePicture();
        first = -1;
        last = -1;
        for (int x = 0; x < shot->Width(); ++x)
            for (int y = 0; y < shot->Height(); ++y)
                if (shot->GetPixel(x, y).g > 128) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
    };
    int first = 0, last = 0;
    litColumns(first, last);
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0f, 48.0f, 4.0f);  // centred on the object
    tm->anchor = TextMesh::Anchor::MiddleLeft;
    litColumns(first, last);
    EXPECT_NEAR(first, 48, 4);  // starts at the object
}

}  // namespace
}  // namespace rendertest
