// A level file as the game reads it: records spawned from the real item templates under a stage, made
// ready, and simulated for a few frames (pipes pour, bodies fall, blocks build their colliders).
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzWorld.h"
#include "game/level/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::World& world = fuzzworld::World::Get();
    brimful::Stage* stage = world.NewStage();
    if (stage->Deserialize(std::span<const uint8_t>(data, size), brimful::Stage::FromResources("Items/"))) {
        stage->Ready();
        world.Engine().RunFrames(3);
    }
    world.Drop(stage);
    return 0;
}
