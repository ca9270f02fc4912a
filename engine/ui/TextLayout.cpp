/*
 * Lays out styled text in two stages: break it into lines, then measure and place them. Layout
 * first flattens the runs into one list of characters with their advances, so a word can span
 * several styles. Lines are index ranges into that list. Each line's width and height are measured
 * before any glyph is placed, because the alignment needs the size of the whole block.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 gives 3, then
// (3 << 6) | 0x29 = 0xE9. A broken sequence uses up only its first byte, so decoding resumes at
// the next one: E2 82 followed by 'A' yields two U+FFFD and then 'A'.
std::vector<char32_t> TextLayout::DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

struct Char {
    char32_t cp;
    float size;
    Color color;
    bool bold;
    float advance;  // spacing included
};

// Only these two characters allow a wrap; a no-break space counts as part of a word.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

TextLayout::Result TextLayout::Layout(const std::vector<RichText::Run>& runs, const Settings& st,
                                      GlyphMetrics& metrics) {
    std::vector<Char> chars;
    for (const auto& run : runs)
        for (char32_t cp : DecodeUtf8(run.text)) {
            // Spacing grows with the size: 5 at size 20 adds 1 unit. A line break takes no room
            // and is not looked up in the font.
            float adv = cp == '\n'
                            ? 0.0f
                            : metrics.Advance(cp, run.size, run.bold) + st.characterSpacing * run.size / 100;
            chars.push_back({cp, run.size, run.color, run.bold, adv});
        }

    // Break into lines: at '\n', and before a word that would pass the width (or inside a word longer
    // than the whole width). Spaces at a wrap point are dropped.
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) into chars
    float maxWidth = st.rect.width;
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    size_t i = 0;
    while (i < chars.size()) {
        if (chars[i].cp == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lineWidth = 0.0f;
            ++i;
            continue;
        }
        // Spaces do not start a new line even when they pass the width. With wrapping off every
        // character but '\n' comes through here.
        if (!st.wrap || IsSpace(chars[i].cp)) {
            lineWidth += chars[i].advance;
            ++i;
            continue;
        }
        // A word: from i to the next space or line break.
        size_t end = i;
        float wordWidth = 0.0f;
        while (end < chars.size() && !IsSpace(chars[end].cp) && chars[end].cp != '\n')
            wordWidth += chars[end++].advance;
        if (lineWidth + wordWidth <= maxWidth + 1e-3f) {
            lineWidth += wordWidth;
            i = end;
            continue;
        }
        // i stays on the word, so the next turn tests it against an empty line. At width 50 and 10
        // per character, "aaa bbb" gives lines [0,3) and [4,7), and the space at 3 is in neither.
        if (i > lineStart) {
            // Wrap before the word; the spaces before it end the previous line.
            size_t cut = i;
            while (cut > lineStart && IsSpace(chars[cut - 1].cp))
                --cut;
            lines.push_back({lineStart, cut});
            lineStart = i;
            lineWidth = 0.0f;
            continue;
        }
        // The word alone is wider than the line: break it between characters.
        float w = 0.0f;
        size_t k = i;
        // The first character is taken whatever its width; without that, a rectangle narrower than
        // one character would loop forever.
        while (k < end && (k == i || w + chars[k].advance <= maxWidth + 1e-3f))
            w += chars[k++].advance;
        if (k < end) {
            lines.push_back({lineStart, k});
            lineStart = k;
            lineWidth = 0.0f;
            i = k;
        } else {
            lineWidth = w;
            i = end;
        }
    }
    // Added unconditionally, so empty text still has one line and a final '\n' opens an empty one.
    lines.push_back({lineStart, chars.size()});

    Result result;
    result.lineCount = static_cast<int>(lines.size());
    struct LineInfo {
        float width, ascent, descent, height;
    };
    std::vector<LineInfo> info;
    float baseSize = runs.empty() ? 0.0f : runs.front().size;
    for (auto [b, e] : lines) {
        // Trailing spaces take no room in alignment.
        size_t last = e;
        while (last > b && IsSpace(chars[last - 1].cp))
            --last;
        float w = 0.0f, size = 0.0f;
        for (size_t k = b; k < last; ++k)
            w += chars[k].advance;
        // Trailing spaces count here though not in the width, so a line holding only spaces keeps
        // their height.
        for (size_t k = b; k < e; ++k)
            size = std::max(size, chars[k].size);
        // An empty line takes the size of the character before it, such as its line break, or the
        // first run's size at the start of the text.
        if (size <= 0.0f) size = b > 0 ? chars[b - 1].size : baseSize;
        // The last character's spacing is not part of the line's width.
        if (last > b) w -= st.characterSpacing * chars[last - 1].size / 100;
        info.push_back({w, metrics.Ascent(size), metrics.Descent(size),
                        metrics.LineHeight(size) + st.lineSpacing * size / 100});
        result.width = std::max(result.width, w);
    }
    for (size_t l = 0; l < info.size(); ++l) {
        result.height += info[l].height;
    }
    // The last line ends at its descent, not at a full line distance.
    if (!info.empty()) result.height -= info.back().height - (info.back().ascent + info.back().descent);

    float fx = AnchorFractionX(st.alignment);
    float fy = AnchorFractionY(st.alignment);
    // A fraction of 0 puts the block at the rectangle's top and 1 at its bottom. In a rectangle
    // 100 high, a block of 22 at 0.5 starts 39 below the top. A block too tall makes the free
    // space negative and sticks out by the same rule.
    float top = st.rect.y + st.rect.height - (st.rect.height - result.height) * fy;
    float lineTop = top;
    for (size_t l = 0; l < lines.size(); ++l) {
        // The ascent belongs to the line's largest size, so mixed sizes share one baseline.
        float baseline = lineTop - info[l].ascent;
        result.lines.push_back({lineTop, baseline - info[l].descent});
        float x = st.rect.x + (st.rect.width - info[l].width) * fx;
        for (size_t k = lines[l].first; k < lines[l].second; ++k) {
            const Char& c = chars[k];
            // Spaces yield no glyph but still move the pen.
            if (!IsSpace(c.cp))
                result.glyphs.push_back({c.cp, {x, baseline}, c.size, c.color, c.bold, static_cast<int>(l)});
            x += c.advance;
        }
        lineTop -= info[l].height;
    }
    return result;
}

}  // namespace engine
