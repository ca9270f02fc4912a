#include "engine/ui/UIFontMetrics.h"

#include "engine/ui/UIFont.h"

namespace engine {

UIFontMetrics::UIFontMetrics(UIFont& font, float pixelsPerUnit)
    : font_(font), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

int UIFontMetrics::PixelSize(float size) const {
    return UIFont::ClampPixelSize(size * pixelsPerUnit_);
}

float UIFontMetrics::UnitsPerPixel(float size) const {
    // Proportional to the size asked for, so fractional sizes keep their exact proportions.
    return size > 0.0f ? size / static_cast<float>(PixelSize(size)) : 0.0f;
}

float UIFontMetrics::Advance(char32_t codepoint, float size, bool bold) {
    return font_.Advance(codepoint, PixelSize(size), bold) * UnitsPerPixel(size);
}

float UIFontMetrics::Ascent(float size) {
    return font_.Ascent(PixelSize(size)) * UnitsPerPixel(size);
}

float UIFontMetrics::Descent(float size) {
    return font_.Descent(PixelSize(size)) * UnitsPerPixel(size);
}

float UIFontMetrics::LineHeight(float size) {
    return font_.LineSkip(PixelSize(size)) * UnitsPerPixel(size);
}

}  // namespace engine
