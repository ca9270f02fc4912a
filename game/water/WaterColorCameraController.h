#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

namespace brimful {

// Keeps a camera that sees the drops' colours in step with the game camera's zoom: every frame its
// orthographic half-height becomes the main camera's.
class WaterColorCameraController : public engine::Component {
public:
    BRIMFUL_COMPONENT(WaterColorCameraController)

    engine::Handle<engine::Camera> targetCamera;

    void LateUpdate() override;
};

}  // namespace brimful
