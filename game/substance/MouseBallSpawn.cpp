/*
 * Polls one key per frame and spawns at most one clone per press, using the camera held by
 * CameraEx or else the main camera; with neither, the press is ignored.
 */
#include "game/substance/MouseBallSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/services/CameraEx.h"

namespace brimful {

void MouseBallSpawn::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::B) || !ball) return;
    engine::Camera* camera = CameraEx::Instance() ? CameraEx::Instance()->Camera() : nullptr;
    if (!camera) camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector2 screen = engine::Input::MousePosition();
    engine::Vector3 at = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The depth from the conversion is dropped, so the clone lies in the plane z = 0.
    at.z = 0.0f;
    engine::Instantiate(ball, nullptr, at, engine::Quaternion::Identity());
}

}  // namespace brimful
