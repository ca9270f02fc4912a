#pragma once

#include "engine/ui/TextLayout.h"

namespace engine {

class UIFont;

// A font's measurements for text layout in canvas units, for text drawn at a given number of screen
// pixels per unit: each size is measured at the nearest whole pixel size and scaled back, so that the
// layout matches the glyph images drawn for it.
class UIFontMetrics : public GlyphMetrics {
public:
    UIFontMetrics(UIFont& font, float pixelsPerUnit);

    // The whole pixel size a size in canvas units is drawn at.
    int PixelSize(float size) const;
    // Canvas units per pixel of a glyph drawn for a size.
    float UnitsPerPixel(float size) const;

    float Advance(char32_t codepoint, float size, bool bold) override;
    float Ascent(float size) override;
    float Descent(float size) override;
    float LineHeight(float size) override;

private:
    UIFont& font_;
    float pixelsPerUnit_;
};

}  // namespace engine
