/*
 * Splits marked-up text into styled runs in a single pass. Each '<' with a later '>' is offered to
 * ReadTag; an accepted tag closes the current run and changes the style state, and everything else
 * is copied as text. The open colours and sizes are kept as stacks and bold as a depth count, all
 * starting from the caller's base style. StripTags goes through the same parser, so both agree on
 * what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cstdint>

namespace engine {

namespace {

// Returns -1 for a character that is not a hex digit; ParseColor tests for this before it does
// arithmetic on the digits.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Changes only ASCII letters, so the result does not depend on the locale and the bytes of
// multi-byte UTF-8 characters pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

enum class TagKind { None, Bold, Color, Size };

struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    Color color;
    float size = 0.0f;
};

// Reads the tag between '<' and '>' (exclusive); kind None when it is not one of ours.
Tag ReadTag(std::string_view inside) {
    Tag t;
    if (!inside.empty() && inside[0] == '/') {
        t.closing = true;
        // The rest must match a name exactly. For "/b " with a trailing space the kind stays None,
        // and the caller keeps the tag as text.
        std::string name = Lower(inside.substr(1));
        if (name == "b") t.kind = TagKind::Bold;
        if (name == "color") t.kind = TagKind::Color;
        if (name == "size") t.kind = TagKind::Size;
        return t;
    }
    std::string lower = Lower(inside);
    if (lower == "b") {
        t.kind = TagKind::Bold;
        return t;
    }
    size_t eq = inside.find('=');
    if (eq == std::string_view::npos) return t;
    std::string name = Lower(inside.substr(0, eq));
    std::string_view value = inside.substr(eq + 1);
    // Removes one matching pair of quotes. The length test stops a lone quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "color") {
        if (RichText::ParseColor(value, t.color)) t.kind = TagKind::Color;
    } else if (name == "size") {
        float v = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must use up the whole value and be positive, so "12px", "0" and "-3" all
        // leave the tag unrecognised.
        if (r.ec == std::errc() && r.ptr == value.data() + value.size() && v > 0) {
            t.kind = TagKind::Size;
            t.size = v;
        }
    }
    return t;
}

}  // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view h = text.substr(1);
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto byte = [&](size_t i) { return static_cast<uint8_t>(Hex(h[i]) * 16 + Hex(h[i + 1])); };
        if (h.size() == 3) {
            // Multiplying by 17 doubles the digit: 'f' gives 15 * 17 = 255 and '8' gives 8 * 17 =
            // 136, the same as "88".
            out = Color::FromBytes(static_cast<uint8_t>(Hex(h[0]) * 17), static_cast<uint8_t>(Hex(h[1]) * 17),
                                   static_cast<uint8_t>(Hex(h[2]) * 17));
            return true;
        }
        // The fourth pair is alpha, and six digits mean opaque. Other lengths, including a lone
        // '#', are refused.
        if (h.size() == 6 || h.size() == 8) {
            out = Color::FromBytes(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 255);
            return true;
        }
        return false;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"black", Color::Black()},
        {"white", Color::White()},
        {"red", Color::Red()},
        {"green", Color::FromBytes(0, 128, 0)},
        {"blue", Color::Blue()},
        {"yellow", Color::FromBytes(255, 255, 0)},
        {"orange", Color::FromBytes(255, 165, 0)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},
        {"cyan", Color::FromBytes(0, 255, 255)},
        {"magenta", Color::FromBytes(255, 0, 255)},
    };
    std::string lower = Lower(text);
    for (const auto& n : names)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text, Color color, float size, bool bold,
                                           bool richText) {
    std::vector<Run> runs;
    if (!richText) {
        // This path returns one run even for empty text, whereas the rich-text path returns no
        // runs for it.
        runs.push_back({std::string(text), color, size, bold});
        return runs;
    }
    // The bottom entry of each stack is the base style. Closing tags are accepted only above it,
    // so back() always has an element to return.
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    int boldDepth = bold ? 1 : 0;
    std::string current;
    // Emits the pending text in the style in force now, so it must be called before a tag alters
    // the stacks or the bold depth. Empty text makes no run, which keeps adjacent tags from
    // producing blank ones.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colors.back(), sizes.back(), boldDepth > 0});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                Tag t = ReadTag(text.substr(i + 1, close - i - 1));
                bool take = t.kind != TagKind::None;
                // A closing tag with nothing open of its kind is left in the text.
                if (take && t.closing) {
                    // A bold base counts as depth 1 and cannot be closed: in bold text a stray
                    // "</b>" stays visible.
                    take = (t.kind == TagKind::Bold && boldDepth > (bold ? 1 : 0)) ||
                           (t.kind == TagKind::Color && colors.size() > 1) ||
                           (t.kind == TagKind::Size && sizes.size() > 1);
                }
                if (take) {
                    flush();
                    if (t.kind == TagKind::Bold) boldDepth += t.closing ? -1 : 1;
                    if (t.kind == TagKind::Color) {
                        if (t.closing)
                            colors.pop_back();
                        else
                            colors.push_back(t.color);
                    }
                    if (t.kind == TagKind::Size) {
                        if (t.closing)
                            sizes.pop_back();
                        else
                            sizes.push_back(t.size);
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected '<' is copied alone and scanning resumes right after it. In "<<b>x" the first
        // '<' becomes text, and "<b>" is then still recognised.
        current += text[i];
        ++i;
    }
    // Emits the last run; tags left open simply apply to the end of the text.
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const Run& r : Parse(text, Color::White(), 1.0f, false))
        out += r.text;
    return out;
}

}  // namespace engine
