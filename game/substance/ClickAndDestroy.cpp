/*
 * Turns a click into paint requests on a substance's layers. Each pointer action first refreshes
 * the brush shapes, then converts the pointer from screen to world to layer pixels, and finally
 * hands Paint the shape with its corner. A missing camera, layer or usable pixel ends the action
 * before anything is painted.
 */
#include "game/substance/ClickAndDestroy.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/services/CameraEx.h"
#include "game/substance/BasicPaintableLayer.h"

namespace brimful {

namespace {

// Layer pixels in one world unit: a point 0.5 units right of the layer's origin is pixel column
// 100.
constexpr float kPixelsPerUnit = 200.0f;

// The requests here all replace colour; the destruction mode decides whether a chunk's solid runs
// are edited too.
PaintingParameters Request(const Shape& shape, Vector2Int at, engine::Color color, DestructionMode mode) {
    return PaintingParameters(shape, at, color, PaintingMode::REPLACE_COLOR, mode);
}

}  // namespace

// The sizes are public and may change between clicks, so each is compared with the size last
// built. The built sizes start at -1, which makes the first call generate both shapes at the
// defaults. Only an empty erase disk stops the action; the outline is not tested.
bool ClickAndDestroy::BuildShapes() {
    if (builtCircle_ != circleSize) {
        destroyCircle = Shape::GenerateShapeCircle(circleSize);
        builtCircle_ = circleSize;
    }
    if (builtOutline_ != outlineSize) {
        outlineCircle = Shape::GenerateShapeCircle(outlineSize);
        builtOutline_ = outlineSize;
    }
    if (!destroyCircle.Ranges.empty()) return true;
    // Remembering the size keeps repeated clicks from logging the same warning each time.
    if (warnedCircle_ != circleSize) {
        engine::Log::Warning("Erase brush " + gameObject()->Name() + ": a radius of " +
                             std::to_string(circleSize) + " pixels erases nothing");
        warnedCircle_ = circleSize;
    }
    return false;
}

std::optional<engine::Vector3> ClickAndDestroy::PointerWorld() {
    engine::Camera* camera = CameraEx::Instance() ? CameraEx::Instance()->Camera() : nullptr;
    // The main camera stands in when CameraEx has no instance or holds no camera.
    if (!camera) camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vector2 screen = engine::Input::MousePosition();
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    world.z = 0.0f;
    return world;
}

std::optional<Vector2Int> ClickAndDestroy::ToPixel(engine::Vector3 local) const {
    const float x = local.x * kPixelsPerUnit, y = local.y * kPixelsPerUnit;
    // Far beyond any layer, yet small enough that the brush's corner stays an int.
    constexpr float kLimit = 1.0e9f;
    // The test must come before the casts, since converting NaN or an out-of-range float to an
    // integer is undefined. The limit of 1e9 leaves room below the int32 maximum of 2,147,483,647
    // for subtracting the brush radius.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLimit || std::fabs(y) > kLimit) {
        engine::Log::Warning("Erase brush " + gameObject()->Name() + ": the point (" +
                             std::to_string(local.x) + ", " + std::to_string(local.y) +
                             ") is not a place on its layers; nothing erased");
        return std::nullopt;
    }
    // Truncation goes toward zero, so -0.4 and 0.4 both give pixel 0.
    return Vector2Int{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

void ClickAndDestroy::OnLeftMouseButtonClick() {
    if (!BuildShapes()) return;
    BasicPaintableLayer* primary = primaryLayer.Get();
    BasicPaintableLayer* secondary = secondaryLayer.Get();
    const std::optional<engine::Vector3> w = PointerWorld();
    if (!w || (!primary && !secondary)) return;
    // One origin serves both layers: the secondary is painted at pixels measured from the
    // primary's position whenever a primary exists. Only position is subtracted here; rotation and
    // scale are not undone.
    const engine::Vector3 origin = (primary ? primary : secondary)->transform()->Position();
    const std::optional<Vector2Int> p = ToPixel(*w - origin);
    if (!p) return;
    // Paint takes the shape's corner, not its centre: a pointer at pixel 100 with radius 16 gives
    // corner 84.
    if (primary)
        primary->Paint(Request(destroyCircle, {p->x - circleSize, p->y - circleSize}, {0, 0, 0, 0},
                               DestructionMode::DESTROY));
    if (secondary)
        secondary->Paint(Request(outlineCircle,
                                 {p->x - circleSize - outlineSize, p->y - circleSize - outlineSize},
                                 {0, 0, 0, 0.75f}, DestructionMode::NONE));
}

void ClickAndDestroy::OnRightMouseButtonClick() {
    if (!BuildShapes()) return;
    BasicPaintableLayer* primary = primaryLayer.Get();
    const std::optional<engine::Vector3> w = PointerWorld();
    if (!w || !primary) return;
    const std::optional<Vector2Int> p = ToPixel(*w - primary->transform()->Position());
    if (!p) return;
    // Uses the same corner as the left action, so both cover the same pixels. In a
    // CollidableChunk, BUILD adds rows through Column::SumRange, where DESTROY removes them
    // through DeleteRows.
    primary->Paint(
        Request(destroyCircle, {p->x - circleSize, p->y - circleSize}, {0, 0, 0, 1}, DestructionMode::BUILD));
}

}  // namespace brimful
