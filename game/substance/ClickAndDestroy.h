#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "game/substance/Shape.h"
#include "game/substance/Vector2Int.h"

namespace brimful {

class BasicPaintableLayer;

// The erase brush: paints a disk into a substance's pixel layers, clearing the pixels and solid runs of
// the primary layer and the pixels of the secondary one. It acts only when one of its operations is
// invoked.
class ClickAndDestroy : public engine::Component {
public:
    BRIMFUL_COMPONENT(ClickAndDestroy)

    // Radius of the erase disk, and of the outline disk of the pointer action, in layer pixels.
    int32_t circleSize = 16;
    int32_t outlineSize = 4;
    // GenerateShapeCircle(circleSize) and GenerateShapeCircle(outlineSize), built when the brush starts
    // (and again whenever a size has changed since).
    Shape destroyCircle{0, 0};
    Shape outlineCircle{0, 0};
    // The layer whose pixels and runs are cleared, and the one whose pixels only are cleared.
    engine::Handle<BasicPaintableLayer> primaryLayer;
    engine::Handle<BasicPaintableLayer> secondaryLayer;

    // Pointer actions. Left clears the disk under the pointer in the primary layer and paints the
    // outline disk clear in the secondary one; right builds the disk back into the primary layer's runs
    // (its pixels are cleared all the same).
    virtual void OnLeftMouseButtonClick();
    virtual void OnRightMouseButtonClick();

    void Start() override { BuildShapes(); }

protected:
    // Rebuilds the disks when their sizes changed; false (with a warning, once per size) when the erase
    // disk has no pixels.
    bool BuildShapes();
    // The pointer's world point (z = 0), nullopt without a camera.
    static std::optional<engine::Vector3> PointerWorld();
    // A world point, relative to the primary layer's position, in pixels truncated toward zero; nullopt
    // (with a warning) for a point that is not finite or lies too far for pixel coordinates.
    std::optional<Vector2Int> ToPixel(engine::Vector3 local) const;

private:
    int32_t builtCircle_ = -1;
    int32_t builtOutline_ = -1;
    int32_t warnedCircle_ = -1;
};

}  // namespace brimful
