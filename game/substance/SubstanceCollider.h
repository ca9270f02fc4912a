#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class CircleCollider2D;
class Sprite;
}  // namespace engine

namespace brimful {

class SubstanceSpawner;

// One water cell of a sand or ice block: a small circle on the physics layer "Substance Collider" over
// one square of the block's picture. Releasing it spawns the block's water at its centre once and
// switches its collider off, so that the release queries (which skip disabled colliders) never find it
// again.
class SubstanceCollider : public engine::Component {
public:
    BRIMFUL_COMPONENT(SubstanceCollider)

    // The physics layer of the cells; the release queries search it alone.
    static constexpr std::string_view LayerName = "Substance Collider";
    // The layer's index, naming a free game layer the first time (−1 when none is free). The layer
    // collides with nothing: cells are only found by queries.
    static int Layer();

    // The block the cell belongs to; set when the block starts.
    engine::Handle<SubstanceSpawner> substanceSpawner;
    // Cell size in pixels of the picture.
    engine::Vector2 size{32.0f, 32.0f};
    // (column, row) of the cell in the grid.
    engine::Vector2 gridPosition;
    // The cell's circle, enabled while the cell can still be released.
    engine::Handle<engine::CircleCollider2D> collider;

    // Asks the block to spawn this cell's water, then disables the collider.
    void SpawnSubstance();
    // Sets the block (nothing calls it: the block sets the field when it starts).
    void Setup(SubstanceSpawner* spawner);
    // Stores size and grid position, disables the collider when the cell's mean alpha over the sprite's
    // pixels is below alphaTreshold, and sets the circle's radius.
    void Initialize(engine::Vector2 cellSize, engine::Vector2 cellGridPosition,
                    const std::shared_ptr<engine::Sprite>& sprite, float alphaTreshold, float radius);
    // Whether the cell can still be released.
    bool IsEnabled() const;

    void Awake() override;
};

}  // namespace brimful
