#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Text with a few inline style tags, split into runs of one style: <b>…</b> (bold), <color=#rrggbb> or
// <color=#rrggbbaa> or a colour name …</color>, <size=N>…</size> (N in canvas units). Tags nest; a closing
// tag ends the innermost tag of its kind. Anything else between angle brackets, and tags that are not
// well formed, stay in the text as written.
class RichText {
public:
    // One piece of text in one style.
    struct Run {
        std::string text;
        Color color;
        float size;
        bool bold;
    };

    // Splits text into runs starting from the base style. With rich text off the whole text is one run.
    static std::vector<Run> Parse(std::string_view text, Color color, float size, bool bold,
                                  bool richText = true);
    // The text with the recognised tags taken out.
    static std::string StripTags(std::string_view text);
    // Reads "#rgb", "#rrggbb", "#rrggbbaa" or a colour name (black, white, red, green, blue, yellow,
    // orange, grey/gray, cyan, magenta); false when it is none of these.
    static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace engine
