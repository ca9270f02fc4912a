#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "game/util/Singleton.h"

namespace brimful {

// The run-wide game camera: sized so that the designed view rectangle is always wholly visible, whatever
// the screen's shape. On a screen wider than the rectangle the height fits, on a narrower one the width.
// Pointer positions become world points through its camera.
class CameraEx : public Singleton<CameraEx> {
public:
    BRIMFUL_COMPONENT(CameraEx)

    // The game camera; when none is set, the camera on the same object is taken.
    engine::Handle<engine::Camera> targetCamera;
    // The designed view rectangle in world units (width, height).
    engine::Vector2 viewSize{10.0f, 20.0f};

    // The game camera (none until Apply has found it).
    engine::Camera* Camera() const { return targetCamera.Get(); }

    // Sets the camera's orthographic size to max(a, v) × viewSize.y ÷ a × 0.5, a being the camera's
    // aspect and v the view rectangle's. Nothing changes without a camera.
    void Apply();

    // Sizes the camera each time the object is enabled.
    void OnEnable() override;
};

}  // namespace brimful
