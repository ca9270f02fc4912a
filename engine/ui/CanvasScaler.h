#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

// Sets the scale factor of the root canvas on its object: a fixed factor, or one that makes a
// reference resolution fit the screen by width, by height or in between.
class CanvasScaler : public Component {
public:
    BRIMFUL_COMPONENT(CanvasScaler)

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    // The designed screen size (portrait phone by default).
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    // 0 follows the width, 1 the height; in between blends the two on a logarithmic scale.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // The factor used in ConstantPixelSize mode.
    float ConstantScaleFactor() const { return constantFactor_; }
    void SetConstantScaleFactor(float f) { constantFactor_ = f; }

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // The same for the current screen.
    float ScaleFactor() const;

    // The pure rule: 2 ^ lerp(log2(w / rw), log2(h / rh), match). Sizes that are not positive give 1.
    static float ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match);

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    float constantFactor_ = 1.0f;
};

}  // namespace engine
