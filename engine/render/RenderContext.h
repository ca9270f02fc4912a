#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/RenderVertex.h"

namespace engine {

class Camera;
class RenderDevice;

// What a renderer needs while a camera draws: the device, the camera, the map from world points to
// pixels of the current target (top-left origin), and scratch buffers shared by every renderer.
struct RenderContext {
    RenderDevice* device = nullptr;
    const Camera* camera = nullptr;
    // target x = scaleX · world x + offsetX; target y = scaleY · world y + offsetY (scaleY < 0: y down).
    float scaleX = 1.0f;
    float offsetX = 0.0f;
    float scaleY = -1.0f;
    float offsetY = 0.0f;

    std::vector<RenderVertex> vertices;
    std::vector<int> indices;

    Vector2 ToTarget(Vector2 world) const { return {scaleX * world.x + offsetX, scaleY * world.y + offsetY}; }
    // Target pixels per world unit, vertically.
    float PixelsPerUnit() const { return scaleY < 0 ? -scaleY : scaleY; }
    void ClearScratch() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace engine
