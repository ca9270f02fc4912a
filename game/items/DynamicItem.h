#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/items/ISimulate.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"

namespace engine {
class Rigidbody2D;
}

namespace brimful {

// A free prop (ball, box, plank): held still as its template sets it until the flow releases it, then a
// dynamic body that the water and the drawn lines push around.
class DynamicItem : public Item, public ISerializableItem, public ISimulate {
public:
    BRIMFUL_COMPONENT(DynamicItem)

    // The stored level data.
    struct Data {
        // The body may not rotate.
        bool lockRotation = false;
    };
    Data data;

    // The body (the object's own when not set).
    engine::Handle<engine::Rigidbody2D> rigidbody;

    // true: a dynamic body without constraints; false: kinematic with position and rotation frozen. In
    // both cases the rotation is then frozen when lockRotation is set.
    void Simulate(bool isSimulate) override;

    // --- level data ---
    // Reads lockRotation unless the text is empty.
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    void Awake() override;

private:
    engine::Rigidbody2D* Body();
};

}  // namespace brimful
