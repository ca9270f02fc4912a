/*
 * Erases a disk from a block's layers and releases the substance cells under it. The pointer
 * action calls Erase for the pixels, then queries physics for colliders around the same world
 * point and spawns substance from those close enough. Erase can also be called alone with a world
 * point, in which case no cell is released. Update repeats the pointer action while the developer
 * key is held.
 */
#include "game/substance/ClickAndDestroyOptimized.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/SubstanceCollider.h"

namespace brimful {

std::optional<Vector2Int> ClickAndDestroyOptimized::LayerPixel(engine::Vector3 position) const {
    const BasicPaintableLayer* primary = primaryLayer.Get();
    // The secondary layer gives the coordinate space only when there is no primary.
    if (!primary) primary = secondaryLayer.Get();
    if (!primary) return std::nullopt;
    // The point in the layer's own space: the layer's turn and scale (the block's) are undone with it.
    return ToPixel(primary->transform()->InverseTransformPoint(position));
}

void ClickAndDestroyOptimized::Erase(engine::Vector3 position) {
    if (!BuildShapes()) return;
    const std::optional<Vector2Int> p = LayerPixel(position);
    if (!p) return;
    // One corner serves both layers, so they lose the same disk; only the primary's request also
    // destroys runs.
    const Vector2Int corner{p->x - circleSize, p->y - circleSize};
    if (BasicPaintableLayer* primary = primaryLayer.Get())
        primary->Paint(PaintingParameters(destroyCircle, corner, {0, 0, 0, 0}, PaintingMode::REPLACE_COLOR,
                                          DestructionMode::DESTROY));
    if (BasicPaintableLayer* secondary = secondaryLayer.Get())
        secondary->Paint(PaintingParameters(destroyCircle, corner, {0, 0, 0, 0}, PaintingMode::REPLACE_COLOR,
                                            DestructionMode::NONE));
}

void ClickAndDestroyOptimized::OnLeftMouseButtonClick() {
    const std::optional<engine::Vector3> w = PointerWorld();
    if (!w) return;
    Erase(*w);
    // Back from pixels to world units at the scale ToPixel uses: 16 / 200 = 0.08.
    const float radius = static_cast<float>(circleSize) / 200.0f;
    // Erase may have returned early on an empty disk without telling this method, so a zero or
    // negative radius is stopped here.
    if (!(radius > 0.0f)) return;
    const int layer = SubstanceCollider::Layer();
    // A negative layer number cannot be used as a shift count for the mask below.
    if (layer < 0) return;
    const int n =
        engine::Physics2D::OverlapCircle({w->x, w->y}, radius, std::span<engine::Collider2D*>(collider2Ds),
                                         1u << static_cast<unsigned>(layer));
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* hit = collider2Ds[static_cast<size_t>(i)];
        SubstanceCollider* cell = hit ? hit->GetComponent<SubstanceCollider>() : nullptr;
        if (!cell) continue;
        // Only cells whose centres lie within the disk, not every circle that merely overlaps it.
        const engine::Vector3 c = cell->transform()->Position();
        // Depth counts as well: with radius 0.08, a centre 0.06 away in x and 0.06 in z gives
        // 0.0072 against 0.0064 and is not released.
        const float dx = w->x - c.x, dy = w->y - c.y, dz = 0.0f - c.z;
        if (dx * dx + dy * dy + dz * dz <= radius * radius) cell->SpawnSubstance();
    }
}

void ClickAndDestroyOptimized::Update() {
    // The None test comes first, so an unassigned key is never looked up.
    if (developerKey != engine::KeyCode::None && engine::Input::GetKey(developerKey))
        OnLeftMouseButtonClick();
}

}  // namespace brimful
