#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace brimful {

class Stage;

// Implemented by item components that keep data in the level file. The stage finds them on an item by
// their qualified component type name and hands each its data string.
class ISerializableItem {
public:
    virtual ~ISerializableItem() = default;

    // The stage that spawned the item; set before Deserialize.
    virtual Stage* GetStage() const;
    virtual void SetStage(Stage* stage);

    // Reads the component's data string (a JSON object for every item kind of the game). May throw on
    // data it cannot read; the stage then ends the load with an error.
    virtual void Deserialize(const std::string& data) = 0;
    // The component's data string; empty when it has nothing to store.
    virtual std::string Serialize() = 0;
    // The whole level is present (after the flow's OnReady, or at once for items spawned later).
    virtual void OnStageReady() = 0;
    // Runs right after Deserialize (and before writing): Item::OnValidate, then the kind's own checks.
    virtual void OnValidate() = 0;

private:
    engine::Handle<Stage> stage_;
};

}  // namespace brimful
