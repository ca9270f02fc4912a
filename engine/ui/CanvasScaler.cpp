#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = std::isfinite(m) ? std::clamp(m, 0.0f, 1.0f) : 0.0f;
}

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    // Blending the logarithms keeps the factor symmetric: a screen twice as wide and half as high as
    // the reference scales by 1 at a match of one half.
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * match);
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_ > 0 ? constantFactor_ : 1.0f;
    return ScaleWithScreenSize({screenWidth, screenHeight}, reference_, match_);
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

}  // namespace engine
