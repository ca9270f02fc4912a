#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/RichText.h"

namespace engine {

// The measurements text layout needs from a font, in the units of the size asked for.
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Horizontal advance of one character.
    virtual float Advance(char32_t codepoint, float size, bool bold) = 0;
    // Height above the baseline and depth below it (positive), and the distance between baselines.
    virtual float Ascent(float size) = 0;
    virtual float Descent(float size) = 0;
    virtual float LineHeight(float size) = 0;
};

// Places the characters of styled runs in a rectangle: words wrap at the rectangle's width (when wrapping
// is on) and at line breaks, each line is aligned left, centre or right, and the block of lines sits at
// the top, middle or bottom. Coordinates are the rectangle's local space, y up.
class TextLayout {
public:
    struct Settings {
        Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        // Extra advance after each character and extra space between lines, in hundredths of the
        // character's size.
        float characterSpacing = 0.0f;
        float lineSpacing = 0.0f;
    };
    // One character placed: its pen position on the baseline, its style and the line it is on.
    struct Glyph {
        char32_t codepoint;
        Vector2 pen;
        float size;
        Color color;
        bool bold;
        int line = 0;
    };
    // The vertical extent of one line's characters (its ascent above the baseline to its descent below).
    struct LineBox {
        float top;
        float bottom;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        std::vector<LineBox> lines;
        // Size of the block of lines.
        float width = 0.0f;
        float height = 0.0f;
        int lineCount = 0;
    };

    static Result Layout(const std::vector<RichText::Run>& runs, const Settings& settings,
                         GlyphMetrics& metrics);

    // Decodes UTF-8; broken bytes read as U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view text);
};

}  // namespace engine
