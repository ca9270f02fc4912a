#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"

namespace engine {
class GameObject;
class HingeJoint2D;
}  // namespace engine

namespace brimful {

// A prop that turns on a hinge (a plank on a pin). Its body is as the template sets it from the start;
// the flow does not release it. The hinge point is stored in the level.
class RotatingDynamicItem : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(RotatingDynamicItem)

    // The stored level data.
    struct Data {
        // The hinge point, in the item's own space.
        engine::Vector2 pivot{};
    };
    Data data;

    // The pin picture, placed on the pivot.
    engine::Handle<engine::GameObject> spriteObject;
    // The hinge on the item's body (the object's own when not set).
    engine::Handle<engine::HingeJoint2D> hingeJoint;

    // --- level data ---
    // Unless the text is empty: reads pivot and puts the hinge and the pin on it (OnValidate).
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    // Item::OnValidate, then puts the hinge and the pin on the pivot (ApplyPivot).
    void OnValidate() override;

    // Pins the body at the pivot where the item stands now: the hinge's anchor is the pivot, its connected
    // anchor the same point in the connected body's space (a world point when it has none), and the pin
    // picture sits at the pivot.
    void ApplyPivot();

    void Awake() override;
    // The stage places an item after its template is copied, and the hinge made with the copy pins the
    // old place: the pin is set again where the item stands before the first physics step.
    void Start() override;
};

}  // namespace brimful
