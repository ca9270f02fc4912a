#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderTest.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

namespace rendertest {
namespace {

using namespace engine;

class TextTest : public RenderTest {};

// A glyph's box and advance as SDL_ttf gives them for a face file at a pixel size (hinted as Font hints).
struct TtfMetrics {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0, ascent = 0;
};

TtfMetrics MetricsOf(const std::string& path, char32_t c, int px) {
    TtfMetrics m;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) return m;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance);
    m.ascent = TTF_FontAscent(f);
    TTF_CloseFont(f);
    return m;
}

// The face that draws a character of the default font: the rounded face or DejaVu, bold or not.
std::string FaceOf(Font& font, char32_t c, bool bold) {
    Font* f = font.HasGlyph(c) ? &font : font.Fallback().get();
    if (bold && f->BoldFace()) f = f->BoldFace().get();
    return f->Path();
}

// The inked rows and columns of a picture (rows counted from the top), where ink is coverage in alpha
// or, on the screen, green; false when nothing is inked.
bool InkBox(const Texture& t, int& x0, int& x1, int& top, int& bottom, bool green = false) {
    x0 = t.Width(), x1 = -1, top = t.Height(), bottom = -1;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (Color32 p = t.GetPixel(x, t.Height() - 1 - y); green ? p.g > 100 : p.a > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return x1 >= 0;
}

// Characters whose ink does not start at the pen or stops short of the ascent: a 'j' reaching back left
// of the pen, capitals with marks above the ascent, a descender, and one only the fallback has.
struct GlyphCase {
    char32_t c;
    bool bold;
};
constexpr GlyphCase kGlyphCases[] = {{U'j', false},     {U'\u00C4', false}, {U'\u00C5', false},
                                     {U'g', false},     {U'A', false},      {U'j', true},
                                     {U'\u00C4', true}, {U'\u2605', false}, {U'\u2605', true}};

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

TEST_F(TextTest, GlyphPicturesAreTheGlyphBoxAtItsBearing) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const int px = 40;
    for (const GlyphCase& gc : kGlyphCases) {
        SCOPED_TRACE(testing::Message()
                     << "U+" << std::hex << static_cast<unsigned>(gc.c) << " bold " << gc.bold);
        TtfMetrics m = MetricsOf(FaceOf(*font, gc.c, gc.bold), gc.c, px);
        const Font::Glyph* g = font->GetGlyph(gc.c, px, gc.bold);
        ASSERT_TRUE(g->texture);
        EXPECT_EQ(g->left, m.minx);
        EXPECT_EQ(g->top, m.maxy);
        EXPECT_EQ(g->width, m.maxx - m.minx);
        EXPECT_EQ(g->height, m.maxy - m.miny);
        EXPECT_EQ(g->advance, static_cast<float>(m.advance));
        // The ink fills the picture to its edges: the glyph was cut from where SDL_ttf drew it.
        int x0, x1, top, bottom;
        ASSERT_TRUE(InkBox(*g->texture, x0, x1, top, bottom));
        EXPECT_LE(x0, 1);
        EXPECT_GE(x1, g->width - 2);
        EXPECT_LE(top, 1);
        EXPECT_GE(bottom, g->height - 2);
    }
    // The cases meant: ink left of the pen, and above the ascent.
    EXPECT_LT(font->GetGlyph(U'j', px)->left, -1);
    EXPECT_GT(font->GetGlyph(U'\u00C4', px)->top, font->Ascent(px) + 1);
}

TEST_F(TextTest, BoldUsesTheBoldFaceAndThickensWithoutOne) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->BoldFace()) << Font::DefaultBoldFontPath() << " is installed";
    EXPECT_EQ(font->BoldFace()->Path(), Font::DefaultBoldFontPath());
    EXPECT_EQ(font->GetGlyph(U'A', 40, true), font->BoldFace()->GetGlyph(U'A', 40, false));
    EXPECT_EQ(font->Advance(U'A', 40, true), font->BoldFace()->Advance(U'A', 40));
    ASSERT_TRUE(font->Fallback()->BoldFace());
    EXPECT_EQ(font->Fallback()->BoldFace()->Path(), Font::FallbackBoldFontPath());
    EXPECT_EQ(font->GetGlyph(U'\u2605', 40, true),
              font->Fallback()->BoldFace()->GetGlyph(U'\u2605', 40, false));

    // A font of its own has no bold face: its bold is its regular face thickened.
    auto plain = Font::Load(font->Path());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->BoldFace(), nullptr);
    EXPECT_GT(plain->GetGlyph(U'l', 40, true)->width, plain->GetGlyph(U'l', 40, false)->width);
    EXPECT_GT(plain->Advance(U'l', 40, true), plain->Advance(U'l', 40, false));
}

TEST_F(TextTest, CharactersNoFontHasTakeNoRoomAndAreNamedOnce) {
    // Fonts of their own, so that the warning is this test's.
    auto font = Font::Load(Font::DefaultFontPaths().front());
    ASSERT_TRUE(font);
    font->SetFallback(Font::Load(Font::FallbackFontPath()));
    ASSERT_TRUE(font->Fallback());
    const char32_t cjk = U'\u4E00';
    ASSERT_FALSE(font->HasGlyph(cjk));
    ASSERT_FALSE(font->Fallback()->HasGlyph(cjk));
    EXPECT_EQ(font->Advance(cjk, 40), 0);
    EXPECT_EQ(font->GetGlyph(cjk, 40)->texture, nullptr);
    EXPECT_EQ(font->GetGlyph(cjk, 40, true)->texture, nullptr);
    EXPECT_FLOAT_EQ(font->MeasureWidth("a\xE4\xB8\x80"
                                       "b",
                                       40),
                    font->MeasureWidth("ab", 40));
    const std::string warning = "No font has the character U+4E00; it is left out";
    EXPECT_EQ(std::count_if(log_.Lines().begin(), log_.Lines().end(),
                            [&](const Log::Line& l) { return l.text == warning; }),
              1);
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
    tm->anchor = TextAnchor::MiddleLeft;
    litColumns(first, last);
    EXPECT_NEAR(first, 48, 4);  // starts at the object
}

TEST_F(TextTest, WorldGlyphsStandOnTheBaselineAtTheirBearing) {
    MakeCamera(4)->backgroundColor = Color::Black();  // 16 pixels per unit, origin at (48, 64)
    auto font = Font::Default();
    ASSERT_TRUE(font);
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->characterSize = 2.5f;  // em of 2.5 units: 40 pixels, one raster pixel per screen pixel
    tm->anchor = TextAnchor::UpperLeft;
    tm->alignment = TextMesh::Alignment::Left;
    tm->color = Color::Green();
    const int ascent = static_cast<int>(font->Ascent(40));
    struct Case {
        char32_t c;
        const char* utf8;
    };
    for (const Case& k : {Case{U'j', "j"}, Case{U'\u00C4', "\xC3\x84"}, Case{U'g', "g"}, Case{U'A', "A"}}) {
        const char32_t c = k.c;
        SCOPED_TRACE(k.utf8);
        tm->text = k.utf8;
        Frames(1);
        auto shot = device_->CapturePicture();
        int x0, x1, top, bottom;
        ASSERT_TRUE(InkBox(*shot, x0, x1, top, bottom, true));
        // The pen starts at the object; the first line's ascent line is at its height.
        TtfMetrics m = MetricsOf(FaceOf(*font, c, false), c, 40);
        EXPECT_NEAR(x0, 48 + m.minx, 1);
        EXPECT_NEAR(x1, 48 + m.maxx - 1, 1);
        EXPECT_NEAR(top, 64 + ascent - m.maxy, 1);
        EXPECT_NEAR(bottom, 64 + ascent - m.miny - 1, 1);
    }
}

}  // namespace
}  // namespace rendertest
