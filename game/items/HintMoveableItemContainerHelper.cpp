/*
 * Turns an object into a see-through copy of a sprite, finding or adding a renderer and fitting a
 * polygon around the picture.
 */
#include "game/items/HintMoveableItemContainerHelper.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/SpriteOutline.h"

namespace brimful {

void HintMoveableItemContainerHelper::Initialize(std::shared_ptr<engine::Sprite> sprite) {
    isInitialize = true;
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) spriteRenderer = gameObject()->AddComponent<engine::SpriteRenderer>();
    spriteRenderer->sprite = sprite;
    spriteRenderer->color = GhostColor;

    // The trigger flag is set only on creation; later calls just replace the points, so handles to
    // this collider stay valid.
    if (!collider) {
        collider = gameObject()->AddComponent<engine::PolygonCollider2D>();
        collider->SetIsTrigger(true);
    }
    const auto outline = SpriteOutline::Hull(sprite.get());
    collider->SetPoints(outline);
}

}  // namespace brimful
