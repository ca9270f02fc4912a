#include "game/services/CameraEx.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace brimful {

void CameraEx::OnEnable() {
    Apply();
}

void CameraEx::Apply() {
    // Only an object in a loaded scene is sized (not one still being built as a template copy).
    engine::Scene* scene = gameObject()->GetScene();
    if (!scene || !scene->IsLoaded()) return;
    if (!targetCamera) targetCamera = GetComponent<engine::Camera>();
    engine::Camera* camera = targetCamera.Get();
    if (!camera || viewSize.y <= 0.0f) return;
    float a = camera->aspect();
    if (!(a > 0.0f)) return;
    float v = viewSize.x / viewSize.y;
    camera->orthographicSize = std::max(a, v) * viewSize.y / a * 0.5f;
}

}  // namespace brimful
