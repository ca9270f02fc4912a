#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/level/Flow.h"
#include "game/util/Spawner.h"

namespace brimful {

class Glass;
class PipeMix;

// The level flow of a headless play: it drives a level the way the main flow does, without a player.
// When it comes alive it makes the default spawner with the level's pools; it sorts the spawned glasses
// and pipes; when the stage is ready it clears leftover poured water, wakes every glass, opens every pipe
// (play starts at once) and, two frames later, releases the level's props into the simulation.
class PlayFlow : public Flow {
public:
    BRIMFUL_COMPONENT(PlayFlow)

    // The level's glasses and pipes, in spawn order.
    std::vector<engine::Handle<Glass>> glasses;
    std::vector<engine::Handle<PipeMix>> pipes;
    // Every component of a spawned item that waits to be released into the simulation.
    std::vector<engine::Handle<engine::Component>> dynamicItems;

    // Whether the props have been released.
    bool Released() const { return released_; }

    void Awake() override;
    void OnDestroy() override;
    void OnItemSpawned(Item* item) override;
    void OnReady() override;

private:
    engine::Routine Release();

    std::unique_ptr<Spawner> spawner_;
    bool released_ = false;
};

}  // namespace brimful
