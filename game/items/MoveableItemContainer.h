#pragma once

#include <array>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/items/IMoveable.h"
#include "game/level/Item.h"

namespace engine {
class Collider2D;
class PolygonCollider2D;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace brimful {

class HintMoveableItemContainerHelper;

// The holder of a placeable object that the player drags in with the object tool: the object's picture
// on a plate with a label. Dragged, it follows the finger and turns half-transparent where the object
// may not go; let go on free space (or on the object's drop marker) it puts the real object into the
// level, releases it into the simulation and goes away; let go on a blocked place it goes back to where
// it rested. A tutorial holder may only be dropped on its marker.
class MoveableItemContainer : public Item, public IMoveable {
public:
    BRIMFUL_COMPONENT(MoveableItemContainer)

    // Colliders an overlap query of the picture sees; more are not looked at.
    static constexpr int OverlapCapacity = 8;
    // The picture's tint where the object may not be dropped.
    static constexpr engine::Color whiteTransparent{1.0f, 1.0f, 1.0f, 0.5f};

    // The real object: a child of the holder, inactive until it is placed.
    engine::Handle<Item> item;
    // The first sprite renderer of the real object.
    engine::Handle<engine::SpriteRenderer> itemSpriteRenderer;
    // The holder's picture of the object, at a local offset inside the holder (set by the template).
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // A trigger shaped like the picture, added to the picture's object by Initialize.
    engine::Handle<engine::PolygonCollider2D> collider2D;
    // The plate and the label, shown while the holder rests (set by the template).
    engine::Handle<engine::SpriteRenderer> spriteRendererBackground;
    engine::Handle<engine::TextMesh> text;
    // Where the holder was when it was set up.
    engine::Vector3 initialPosition{};
    // The picture overlapped a solid collider at the last move.
    bool isHitWithOtherObject = false;
    // The drop marker under the picture at the last move, or none.
    engine::Handle<HintMoveableItemContainerHelper> hintMoveableItemContainerHelper;
    // Reused by every overlap query.
    std::array<engine::Collider2D*, OverlapCapacity> overlapResults{};
    // A tutorial holder goes back unless it is dropped on its marker.
    bool isTutorial = false;

    // Sets the holder up for the item template itemName (a name under GameController::ResourcesItemPath,
    // "DynamicItem_2"): the real object as an inactive child, its picture on the holder with a trigger
    // collider shaped like it, the plate fitted round the picture. A template that cannot be made leaves
    // the holder empty (error line); an empty holder is never placed.
    void Initialize(std::string_view itemName);

    // Follows the finger (z = 0): the picture's vertical offset is taken out so that the picture sits
    // under the finger's height; then the picture is tested against what lies under it.
    void Move(engine::Vector3 position) override;
    // Places the object (true) or sends the holder back to its resting place (false).
    bool Stop() override;

    // Back to the resting place: opaque picture, plate and label shown.
    void ResetPosition();
    // Hands the real object to the stage, active and released into the simulation, and destroys the
    // holder (at the end of the frame).
    void PlaceItem();

    // The plate round the picture: this much room on every side, a band below the picture for the
    // label, and never narrower than MinPlateWidth (world units).
    static constexpr float PlateMargin = 0.2f;
    static constexpr float LabelBand = 0.4f;
    static constexpr float MinPlateWidth = 1.6f;

private:
    void ShowResting(bool show);
    // Sizes the plate and places the label round the picture.
    void FitPlate();
};

}  // namespace brimful
