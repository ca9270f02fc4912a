#pragma once

#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

// A font's measurements for text layout in canvas units, for text drawn at a given number of screen
// pixels per unit: each size is measured at the whole pixel size its glyphs are drawn at and scaled back,
// so that the layout matches the glyph images. A tab advances four spaces, other control characters
// nothing. Without a font (none installed) text is measured with rough proportions of the size, so that
// layout still works.
class UIFontMetrics : public GlyphMetrics {
public:
    UIFontMetrics(Font* font, float pixelsPerUnit);

    // The whole pixel size a size in canvas units is drawn at.
    int PixelSize(float size) const;
    // Canvas units per pixel of a glyph drawn for a size.
    float UnitsPerPixel(float size) const;

    float Advance(char32_t codepoint, float size, bool bold) override;
    float Ascent(float size) override;
    float Descent(float size) override;
    float LineHeight(float size) override;

private:
    Font* font_;
    float pixelsPerUnit_;
};

}  // namespace engine
