#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Texture;

// An orthographic camera looking down the z axis from its object's position. It sees a rectangle of
// 2 × orthographicSize world units high and aspect × that wide, centred on its x, y, and draws it into
// its pixel rectangle: the whole screen picture, or its target texture. The camera's rotation is not
// used (the game's cameras never turn).
//
// Points:
// - world: x, y in world units, z along the view;
// - screen: pixels of the camera's target (the screen picture, see Screen, or targetTexture), origin at
//   the bottom-left, y up; z is the distance in front of the camera;
// - viewport: 0..1 across the camera's rectangle, origin at the bottom-left.
class Camera : public Component {
public:
    BRIMFUL_COMPONENT(Camera)

    // What is done to the target before the camera draws.
    enum class ClearFlags { SolidColor, Nothing };

    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    // Colour the target is cleared to (ClearFlags::SolidColor).
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Layers of objects this camera draws (bit per layer).
    uint32_t cullingMask = 0xffffffffu;
    // Cameras draw from the lowest depth up.
    float depth = 0.0f;
    // Draws into this render target instead of the screen picture (none: the screen).
    std::shared_ptr<Texture> targetTexture;
    // The part of the target drawn into, in viewport units.
    Rect rect{0, 0, 1, 1};

    // Width ÷ height of the view: the pixel rectangle's, unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_.reset(); }

    // Size of the target in pixels (the screen picture's, or the target texture's).
    int TargetWidth() const;
    int TargetHeight() const;
    // The camera's pixel rectangle in its target (bottom-left origin).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    // The visible world rectangle.
    Rect WorldRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The first enabled camera tagged "MainCamera"; when none is tagged, the enabled camera of the lowest
    // depth; nullptr when there is no camera.
    static Camera* main();
    // Enabled cameras in drawing order (depth, then the order they came on).
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 Position() const;
    std::optional<float> aspectOverride_;
};

}  // namespace engine
