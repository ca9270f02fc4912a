#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace brimful {

// The drop marker of a placeable object: a faint picture of the object where a guide wants it put. A
// placeable object container dropped on it lands exactly on it and deactivates it, which tells the guide
// that the step is done. Its collider is a trigger shaped like the picture, so that it blocks nothing
// while it shows; the container looks for it among the trigger colliders under its picture.
class HintMoveableItemContainerHelper : public engine::Component {
public:
    BRIMFUL_COMPONENT(HintMoveableItemContainerHelper)

    // The tint of the ghost picture.
    static constexpr engine::Color GhostColor{1.0f, 1.0f, 1.0f, 0.5f};

    // The trigger collider made by Initialize (none before).
    engine::Handle<engine::PolygonCollider2D> collider;
    bool isInitialize = false;
    // Shows the ghost picture (the object's own when not set).
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    // Shows the sprite as a ghost and shapes the trigger collider after it. Called again, it reshapes the
    // same collider.
    void Initialize(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace brimful
