/*
 * Checks the path from marked-up text to placed glyphs: RichText::Parse splits a string into
 * styled runs, and TextLayout::Layout turns those runs into glyph pens and lines inside a
 * rectangle. No font is needed, because FixedMetrics gives widths and heights as fractions of the
 * size, so expected positions can be worked out by hand. TextFormat is tested separately, by
 * filling placeholders and comparing strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/TextLayout.h"

namespace uitest {
namespace {

using namespace engine;

// Every character is 0.5 × size wide; ascent 0.8, descent 0.2, line distance 1.2 × size.
class FixedMetrics : public GlyphMetrics {
public:
    // At size 10 a character is 5 wide, or 6 in bold. The layout tests below use no bold text, so
    // they count 5.
    float Advance(char32_t, float size, bool bold) override { return (bold ? 0.6f : 0.5f) * size; }
    float Ascent(float size) override { return 0.8f * size; }
    float Descent(float size) override { return 0.2f * size; }
    float LineHeight(float size) override { return 1.2f * size; }
};

// The text of each laid-out line, rebuilt from the glyphs (spaces are not glyphs, so words are joined by
// the gaps between pens).
std::vector<std::string> LineTexts(const TextLayout::Result& r) {
    // Sized by the laid-out lines rather than by the glyphs, so a line without glyphs still yields
    // an empty string. The cast to char below keeps only ASCII intact, so cases compared this way
    // must be ASCII.
    std::vector<std::string> lines(r.lines.size());
    for (const auto& g : r.glyphs)
        lines[g.line] += static_cast<char>(g.codepoint);
    return lines;
}

TEST(RichTextTest, TagsSplitRunsAndOddTagsStayInTheText) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        std::string stripped;
    };
    const Case cases[] = {
        {"plain", {"plain"}, "plain"},
        {"a<b>bold</b>c", {"a", "bold", "c"}, "aboldc"},
        {"<color=#ff0000>red</color> <size=20>big</size>", {"red", " ", "big"}, "red big"},
        {"<color=\"blue\">q</color>", {"q"}, "q"},
        // Unknown tags, a colour that is not one, a closing tag with nothing open and an unclosed '<'.
        {"<i>x</i>", {"<i>x</i>"}, "<i>x</i>"},
        {"<color=#zz>x</color>", {"<color=#zz>x</color>"}, "<color=#zz>x</color>"},
        {"</b>x", {"</b>x"}, "</b>x"},
        {"1 < 2", {"1 < 2"}, "1 < 2"},
        {"<size=0>x</size>", {"<size=0>x</size>"}, "<size=0>x</size>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = RichText::Parse(c.text, Color::White(), 10, false);
        std::vector<std::string> texts;
        for (auto& r : runs)
            texts.push_back(r.text);
        EXPECT_EQ(texts, c.runs);
        // StripTags has to agree with Parse on what counts as a tag: in each case the stripped
        // text equals the runs joined together.
        EXPECT_EQ(RichText::StripTags(c.text), c.stripped);
    }
}

TEST(RichTextTest, StylesNestAndRichTextOffKeepsTagsAsText) {
    // An inner tag adds to the style around it and its closing tag restores the earlier one: a is
    // bold, b bold and red, c red at size 30, and d is back to the base style passed in.
    auto runs = RichText::Parse("<b>a<color=red>b<size=30>c</size></color></b>d", Color::White(), 10, false);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[1].color, Color::Red());
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FLOAT_EQ(runs[2].size, 30);
    EXPECT_EQ(runs[2].color, Color::Red());
    EXPECT_FALSE(runs[3].bold);
    EXPECT_EQ(runs[3].color, Color::White());
    EXPECT_FLOAT_EQ(runs[3].size, 10);

    Color c;
    ASSERT_TRUE(RichText::ParseColor("#11223380", c));
    EXPECT_EQ(c, Color::FromBytes(0x11, 0x22, 0x33, 0x80));
    // In the short form each digit is doubled. c still holds the previous colour, so the
    // comparison also needs its alpha to be replaced.
    ASSERT_TRUE(RichText::ParseColor("#f00", c));
    EXPECT_EQ(c, Color::Red());

    auto off = RichText::Parse("<b>x</b>", Color::White(), 10, false, false);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].text, "<b>x</b>");
    EXPECT_FALSE(off[0].bold);
}

TEST(TextFormatTest, SpecifiersTable) {
    struct Case {
        std::string got;
        const char* want;
    };
    // 1234.6 is rounded before it is grouped, giving 1,235. Doubled braces print as single ones,
    // so the triple braces are a literal brace around the argument on each side. The smallest
    // int64_t is written as a subtraction because 9223372036854775808 does not fit the type; plain
    // negation of it would overflow.
    const Case cases[] = {
        {TextFormat::Format("{0:n0}", 1234567), "1,234,567"},
        {TextFormat::Format("{0:n0}", -1234), "-1,234"},
        {TextFormat::Format("{0:n0}", 999), "999"},
        {TextFormat::Format("{0:n0}", 0), "0"},
        {TextFormat::Format("{0:n2}", 1234.5), "1,234.50"},
        {TextFormat::Format("{0:n0}", 1234.6), "1,235"},
        {TextFormat::Format("{0:d3}", 7), "007"},
        {TextFormat::Format("{0:f1}", 2.26), "2.3"},
        {TextFormat::Format("{0}/{1}", 3, 5), "3/5"},
        {TextFormat::Format("Level {0}", int64_t{9000000000}), "Level 9000000000"},
        {TextFormat::Format("+ {0}", 300), "+ 300"},
        {TextFormat::Format("{{{0}}}", "x"), "{x}"},
        {TextFormat::GroupDigits(int64_t{-9223372036854775807} - 1), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(TextFormatTest, BrokenFormatsLogAndStayAsWritten) {
    // The capture has to exist before the calls it records. Index 1 is out of range for a single
    // argument and the second placeholder is never closed; each call logs one error.
    Log::Capture log;
    EXPECT_EQ(TextFormat::Format("{1}", 5), "{1}");
    EXPECT_EQ(TextFormat::Format("{0", 5), "{0");
    EXPECT_EQ(log.Lines().size(), 2u);
    for (auto& l : log.Lines())
        EXPECT_EQ(l.level, Log::Level::Error);
}

TEST(TextLayoutTest, WrapsWordsBreaksLongOnesAndHonoursLineBreaks) {
    FixedMetrics m;
    TextLayout::Settings st;
    st.rect = {0, 0, 50, 100};  // ten characters of size 10 per line
    struct Case {
        const char* text;
        bool wrap;
        std::vector<std::string> lines;
    };
    // "hello world" is 55 wide and breaks at the space, while "hi you all" is exactly 50 and still
    // fits. The twelve-letter word is cut after ten characters. Without wrapping, 17 characters
    // stay on one line although they are 85 wide. Empty text still counts as one line.
    const Case cases[] = {
        {"hello world", true, {"hello", "world"}},         {"hi you all there", true, {"hiyouall", "there"}},
        {"abcdefghijkl", true, {"abcdefghij", "kl"}},      {"a\nb\n\nc", true, {"a", "b", "", "c"}},
        {"hello world again", false, {"helloworldagain"}}, {"", true, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        st.wrap = c.wrap;
        auto r = TextLayout::Layout(RichText::Parse(c.text, Color::White(), 10, false), st, m);
        EXPECT_EQ(LineTexts(r), c.lines);
        EXPECT_EQ(r.lineCount, static_cast<int>(c.lines.size()));
    }
}

TEST(TextLayoutTest, AlignmentSpacingAndBlockSize) {
    FixedMetrics m;
    TextLayout::Settings st;
    st.rect = {-50, -50, 100, 100};
    auto runs = RichText::Parse("ab\nabcd", Color::White(), 10, false);

    // Two lines: 8 + 12 (the first line distance) + 2 (the last line's descent) = 22 high, 20 wide.
    st.alignment = TextAnchor::UpperLeft;
    auto r = TextLayout::Layout(runs, st, m);
    EXPECT_FLOAT_EQ(r.width, 20);
    EXPECT_FLOAT_EQ(r.height, 22);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, -50);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, 50 - 8);
    // The line break makes no glyph, so index 2 is the first character of "abcd", one line
    // distance below "ab".
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.y, 50 - 8 - 12);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.lines[1].bottom, 50 - 22);

    // Centred: each line by itself across, the block as a whole down the middle.
    st.alignment = TextAnchor::MiddleCenter;
    r = TextLayout::Layout(runs, st, m);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, -5);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, -10);
    EXPECT_FLOAT_EQ(r.lines[0].top, 11);
    EXPECT_FLOAT_EQ(r.lines[1].bottom, -11);

    st.alignment = TextAnchor::LowerRight;
    r = TextLayout::Layout(runs, st, m);
    EXPECT_FLOAT_EQ(r.glyphs.back().pen.x, 50 - 5);
    EXPECT_FLOAT_EQ(r.lines[1].bottom, -50);

    // Spacing in hundredths of the size: 20 adds 2 after each character but the last of a line, 50
    // adds 5 between lines.
    st.alignment = TextAnchor::UpperLeft;
    st.characterSpacing = 20;
    st.lineSpacing = 50;
    r = TextLayout::Layout(runs, st, m);
    // Three gaps in the four-character line make the width 26. The extra line spacing widens the
    // distance from 12 to 17, so the height is 27.
    EXPECT_FLOAT_EQ(r.width, 4 * 5 + 3 * 2);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.x - r.glyphs[0].pen.x, 7);
    EXPECT_FLOAT_EQ(r.height, 8 + 17 + 2);
}

TEST(TextLayoutTest, MixedSizesShareTheBaselineAndBrokenUtf8IsReplaced) {
    FixedMetrics m;
    TextLayout::Settings st;
    st.rect = {0, 0, 1000, 100};
    auto r = TextLayout::Layout(RichText::Parse("a<size=20>B</size>c", Color::White(), 10, false), st, m);
    ASSERT_EQ(r.glyphs.size(), 3u);
    // The line's ascent is that of its largest character.
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, 100 - 16);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.y, r.glyphs[0].pen.y);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, 5 + 10);
    EXPECT_FLOAT_EQ(r.glyphs[1].size, 20);

    // Valid sequences of one to four bytes, then 0xFF, which never occurs in UTF-8, and a lead
    // byte cut off by the end of the string. Each broken byte gives one U+FFFD.
    auto cps = TextLayout::DecodeUtf8("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3");
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xE4, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace uitest
