/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen for an
 * orthographic view. The viewport, 0 to 1 across the view, is the middle step: WorldRect ties it
 * to the world and pixelRect to the target's pixels, and the world-to-screen conversions chain the
 * two. Both rectangles are worked out at each call, so a moved camera or resized target counts at
 * once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Enabled cameras in the order they came on.
std::vector<Camera*>& Live() {
    static std::vector<Camera*> live;
    return live;
}

}  // namespace

void Camera::OnEnable() {
    // The list holds plain pointers, so OnDisable must run before a camera is destroyed.
    Live().push_back(this);
}

void Camera::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the list keeps its enabling order and cameras may come and go while a
    // caller walks the result.
    std::vector<Camera*> out = Live();
    // The stable sort leaves cameras of equal depth in the order they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// The tagged camera of lowest depth wins; if none is tagged, the one of lowest depth stands in.
Camera* Camera::main() {
    auto cams = allCameras();
    for (Camera* c : cams)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

int Camera::TargetWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}
int Camera::TargetHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    // An override changes the width of WorldRect but not pixelRect, so the picture is stretched
    // when the two shapes differ.
    if (aspectOverride_) return *aspectOverride_;
    Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Vector3 Camera::Position() const {
    return transform() ? transform()->Position() : Vector3{};
}

Rect Camera::WorldRect() const {
    Vector3 c = Position();
    // orthographicSize is half the view's height: size 5 at aspect 0.5 gives a view 10 high and 5
    // wide.
    float h = 2.0f * orthographicSize;
    float w = h * aspect();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect r = WorldRect();
    Vector3 c = Position();
    // An empty view gives 0 instead of dividing by zero. z is no fraction but the distance from
    // the camera in world units, which ViewportToWorldPoint adds back.
    return {r.width != 0.0f ? (world.x - r.x) / r.width : 0.0f,
            r.height != 0.0f ? (world.y - r.y) / r.height : 0.0f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Rect r = WorldRect();
    Vector3 c = Position();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, c.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect p = pixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect p = pixelRect();
    return {p.width != 0.0f ? (screen.x - p.x) / p.width : 0.0f,
            p.height != 0.0f ? (screen.y - p.y) / p.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
