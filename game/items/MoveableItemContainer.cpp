/*
 * Carries an object from a resting holder into the level by dragging. Initialize makes the real
 * object, switches it off and lets a picture stand in for it. Each Move shifts the holder and
 * records what lies under the picture, and Stop decides from those records without a new query, so
 * its answer is as of the last Move. Placing hands the object over and destroys the holder; a
 * refusal returns the holder to the position Initialize recorded.
 */
#include "game/items/MoveableItemContainer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/items/ISimulate.h"
#include "game/items/SpriteOutline.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"

namespace brimful {

using engine::Vector3;

void MoveableItemContainer::Initialize(std::string_view itemName) {
    const std::string path = std::string(GameController::ResourcesItemPath) + std::string(itemName);
    engine::Transform* self = transform();
    // ResetPosition comes back to this point, so the holder must already stand at its resting
    // place when Initialize is called.
    initialPosition = self->Position();

    // The instance starts active, so its components wake as in a level, and is switched off at once.
    engine::GameObject* object =
        engine::Instantiate(path, self, self->Position(), engine::Quaternion::Identity());
    if (!object) return;  // the miss is logged by Instantiate
    Item* real = object->GetComponent<Item>();
    if (!real) {
        engine::Log::Error("Placeable item template has no Item: " + path);
        engine::Destroy(object);
        return;
    }
    object->SetName(std::string(itemName));
    object->transform()->SetLocalPosition({0, 0, 0});
    // This only logs: such an object can still be placed, but PlaceItem then has nothing to
    // release.
    if (!object->GetComponent<ISimulate>())
        engine::Log::Error("Placeable item template cannot be released into the simulation: " + path);
    item = real;
    itemSpriteRenderer = object->GetComponentInChildren<engine::SpriteRenderer>(true);
    object->SetActive(false);

    engine::SpriteRenderer* picture = spriteRenderer.Get();
    if (!picture) {
        engine::Log::Error("MoveableItemContainer has no picture");
        return;
    }
    if (engine::SpriteRenderer* source = itemSpriteRenderer.Get()) {
        picture->sprite = source->sprite;
        picture->flipX = source->flipX;
        picture->flipY = source->flipY;
    } else {
        engine::Log::Error("Placeable item template has no sprite: " + path);
    }
    picture->color = engine::Color::White();
    // A repeated call reuses the collider and only reshapes it. As a trigger it pushes no bodies
    // while the picture is dragged through the level.
    if (!collider2D) {
        collider2D = picture->gameObject()->AddComponent<engine::PolygonCollider2D>();
        collider2D->SetIsTrigger(true);
    }
    collider2D->SetPoints(SpriteOutline::Hull(picture->sprite.get()));
    FitPlate();
}

void MoveableItemContainer::FitPlate() {
    engine::SpriteRenderer* picture = spriteRenderer.Get();
    if (!picture || !picture->sprite) return;
    const engine::Vector2 size = picture->sprite->size();
    const Vector3 at = picture->transform()->LocalPosition();
    const float top = at.y + size.y * 0.5f + PlateMargin;
    const float bottom = at.y - size.y * 0.5f - PlateMargin - LabelBand;
    if (engine::SpriteRenderer* plate = spriteRendererBackground.Get()) {
        plate->size = {std::max(MinPlateWidth, size.x + 2.0f * PlateMargin), top - bottom};
        plate->transform()->SetLocalPosition({at.x, (top + bottom) * 0.5f, at.z});
    }
    if (engine::TextMesh* label = text.Get())
        label->transform()->SetLocalPosition({at.x, bottom + PlateMargin * 0.75f + LabelBand * 0.5f, at.z});
}

void MoveableItemContainer::Move(Vector3 position) {
    engine::SpriteRenderer* picture = spriteRenderer.Get();
    const float offsetY = picture ? picture->transform()->LocalPosition().y : 0.0f;
    // With the picture 0.5 above the origin of an unscaled holder and the finger at (2, 3), the
    // holder goes to (2, 2.5) and the picture to (2, 3).
    transform()->SetPosition(position - Vector3{0, offsetY, 0});

    // Both records start afresh on each move, so an obstacle or marker that has been left behind
    // no longer counts.
    isHitWithOtherObject = false;
    hintMoveableItemContainerHelper = nullptr;
    if (engine::PolygonCollider2D* c = collider2D.Get()) {
        // The picture's collider has moved with the holder; queries see placements as of the last step.
        engine::Physics2D::SyncTransforms();
        // Solid colliders block the drop; triggers (glass zones, hint boxes) do not.
        const int solid = c->OverlapCollider(engine::ContactFilter2D{}, overlapResults);
        // The result is kept before the second query overwrites the shared buffer.
        isHitWithOtherObject = solid > 0;
        // Drop markers are triggers: a second look that counts triggers finds them.
        const int all = c->OverlapCollider(engine::ContactFilter2D::NoFilter(), overlapResults);
        // When several markers overlap the picture, the last one in the result order is kept.
        for (int i = 0; i < all; ++i)
            if (engine::Collider2D* hit = overlapResults[static_cast<size_t>(i)])
                if (auto* marker = hit->GetComponentInParent<HintMoveableItemContainerHelper>())
                    hintMoveableItemContainerHelper = marker;
    }

    // A marker outranks a solid hit, and Stop opens with the same test, so a dimmed picture means
    // that letting go will be refused.
    const bool blocked = isHitWithOtherObject && !hintMoveableItemContainerHelper;
    if (picture) picture->color = blocked ? whiteTransparent : engine::Color::White();
    ShowResting(false);
}

bool MoveableItemContainer::Stop() {
    HintMoveableItemContainerHelper* marker = hintMoveableItemContainerHelper.Get();
    if (isHitWithOtherObject && !marker) {
        ResetPosition();
        return false;
    }
    Item* real = item.Get();
    if (!real) {
        // Nothing to place (the template could not be made).
        ResetPosition();
        return false;
    }
    if (marker) {
        // The marker lies outside the holder, so its world position is used; the object lands on
        // it exactly, wherever the picture was within reach.
        real->transform()->SetPosition(marker->transform()->Position());
        marker->gameObject()->SetActive(false);
    } else if (isTutorial) {
        ResetPosition();
        return false;
    } else if (engine::SpriteRenderer* picture = spriteRenderer.Get()) {
        // Initialize left the object at the holder's origin. Taking over the picture's offset puts
        // it where the player saw it: with the holder at (2, 2.5) and an offset of 0.5 it lands at
        // (2, 3).
        real->transform()->SetLocalPosition(picture->transform()->LocalPosition());
    }
    PlaceItem();
    return true;
}

void MoveableItemContainer::ResetPosition() {
    transform()->SetPosition(initialPosition);
    if (engine::SpriteRenderer* picture = spriteRenderer.Get()) picture->color = engine::Color::White();
    isHitWithOtherObject = false;
    ShowResting(true);
}

void MoveableItemContainer::PlaceItem() {
    Item* real = item.Get();
    if (!real) return;
    engine::Transform* parent = nullptr;
    GameController* game = GameController::Instance();
    if (game && game->stage)
        parent = game->stage->transform();
    else
        engine::Log::Error("MoveableItemContainer: no stage to place the item under; it stays in the scene");
    // Keeping the world position stops the object from jumping as it changes parent. It has to
    // leave the holder before the Destroy below, which would take its children along.
    real->transform()->SetParent(parent, true);
    real->gameObject()->SetActive(true);
    if (auto* simulate = real->GetComponent<ISimulate>()) simulate->Simulate(true);
    // The holder lives until the end of the frame; with the handle emptied, another Stop or
    // PlaceItem in that time finds nothing to place twice.
    item = nullptr;
    engine::Destroy(gameObject());
}

void MoveableItemContainer::ShowResting(bool show) {
    if (engine::SpriteRenderer* plate = spriteRendererBackground.Get()) plate->gameObject()->SetActive(show);
    if (engine::TextMesh* label = text.Get()) label->gameObject()->SetActive(show);
}

}  // namespace brimful
