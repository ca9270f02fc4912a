/*
 * Copies the zoom in LateUpdate, leaving the target alone when either camera is absent or both are
 * the same.
 */
#include "game/water/WaterColorCameraController.h"

#include "engine/render/Camera.h"

namespace brimful {

void WaterColorCameraController::LateUpdate() {
    engine::Camera* target = targetCamera.Get();
    engine::Camera* main = engine::Camera::main();
    if (target && main && main != target) target->orthographicSize = main->orthographicSize;
}

}  // namespace brimful
