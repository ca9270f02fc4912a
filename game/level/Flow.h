#pragma once

#include "engine/core/Component.h"

namespace brimful {

class Item;

// The behaviour of one level type, one copy per loaded level. The stage tells it about each step of a
// load: OnInitialized, OnItemSpawned per item in file order, OnDeserialized, then OnReady.
class Flow : public engine::Component {
public:
    BRIMFUL_COMPONENT(Flow)

    // The stage has taken this flow.
    virtual void OnInitialized() {}
    // The level is complete; runs before any item's OnStageReady.
    virtual void OnReady() {}
    // Every record of the level file has been spawned.
    virtual void OnDeserialized() {}
    // Kept for level types that restart in place; the stage never calls it.
    virtual void OnRetry() {}
    // One item has been spawned and has read its data.
    virtual void OnItemSpawned(Item* item) { (void)item; }
};

}  // namespace brimful
