/*
 * Rounds a canvas size to whole pixels, asks the font at that size, and multiplies the answer by
 * UnitsPerPixel to return to canvas units.
 */
#include "engine/ui/UIFontMetrics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine {

UIFontMetrics::UIFontMetrics(Font* font, float pixelsPerUnit)
    : font_(font), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

int UIFontMetrics::PixelSize(float size) const {
    float px = size * pixelsPerUnit_;
    // Written as a negation so that NaN takes this exit along with zero and negative sizes.
    if (!(px > 0.0f)) return 1;
    // The cap comes before rounding, so an enormous or infinite size never reaches the integer
    // conversion.
    return std::clamp(static_cast<int>(std::lround(std::min(px, 1000.0f))), 1, 1000);
}

// At 1.5 pixels per unit a size of 10.4 is 15.6 pixels, measured at 16; one pixel is then 10.4 /
// 16 = 0.65 units, and an 8 pixel advance becomes 5.2.
float UIFontMetrics::UnitsPerPixel(float size) const {
    // Proportional to the size asked for, so fractional sizes keep their exact proportions.
    return size > 0.0f ? size / static_cast<float>(PixelSize(size)) : 0.0f;
}

float UIFontMetrics::Advance(char32_t codepoint, float size, bool bold) {
    // A tab is as wide as four spaces; other control characters take no room.
    if (codepoint == U'\t') return 4.0f * Advance(U' ', size, bold);
    if (codepoint < 0x20 || codepoint == 0x7F) return 0.0f;
    if (!font_) return (codepoint == U' ' ? 0.3f : 0.55f) * size;
    float px = static_cast<float>(PixelSize(size));
    return font_->Advance(codepoint, px, bold) * UnitsPerPixel(size);
}

float UIFontMetrics::Ascent(float size) {
    if (!font_) return 0.8f * size;
    return font_->Ascent(static_cast<float>(PixelSize(size))) * UnitsPerPixel(size);
}

float UIFontMetrics::Descent(float size) {
    if (!font_) return 0.2f * size;
    return font_->Descent(static_cast<float>(PixelSize(size))) * UnitsPerPixel(size);
}

float UIFontMetrics::LineHeight(float size) {
    if (!font_) return 1.2f * size;
    return font_->LineHeight(static_cast<float>(PixelSize(size))) * UnitsPerPixel(size);
}

}  // namespace engine
