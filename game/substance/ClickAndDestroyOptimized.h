#pragma once

#include <array>

#include "engine/input/KeyCode.h"
#include "game/substance/ClickAndDestroy.h"

namespace engine {
class Collider2D;
}

namespace brimful {

// The erase brush of a substance block: erases a disk at a world point and, as a pointer action, also
// releases the block's water cells whose centres lie within the disk.
class ClickAndDestroyOptimized : public ClickAndDestroy {
public:
    BRIMFUL_COMPONENT(ClickAndDestroyOptimized)

    // The reused result buffer of the cell query (results beyond it are not seen).
    std::array<engine::Collider2D*, 16> collider2Ds{};
    // A developer key: while it is held, the pointer action runs every frame (None: never).
    engine::KeyCode developerKey = engine::KeyCode::None;

    // Clears the disk centred on the world point from the primary layer (pixels and runs) and the
    // secondary one (pixels). A point that is not finite changes nothing (with a warning).
    void Erase(engine::Vector3 position);
    // Erases at the pointer and releases the cells under the disk.
    void OnLeftMouseButtonClick() override;
    // Does nothing.
    void OnRightMouseButtonClick() override {}

    void Update() override;

private:
    // The layer pixel under a world point: the point in the primary layer's own space, × 200.
    std::optional<Vector2Int> LayerPixel(engine::Vector3 position) const;
};

}  // namespace brimful
