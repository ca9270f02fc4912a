// Every item kind's data string: the first byte chooses the item (template and component), the rest is
// the component's data, spawned as one record the way a level spawns it, then simulated a few frames.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzWorld.h"
#include "game/level/LevelRecord.h"
#include "game/level/Stage.h"

namespace {

struct Kind {
    std::string_view templateName;
    std::string_view component;
};

// One template of each kind of item that keeps data (every ISerializableItem of the game).
constexpr std::array<Kind, 11> kKinds = {{
    {"Glass", "Brimful.Glass"},
    {"PipeMix", "Brimful.PipeMix"},
    {"Metadata", "Brimful.Metadata"},
    {"TutorialGuide", "Brimful.TutorialGuide"},
    {"GroundShape2D_1", "Brimful.GroundShape2D"},
    {"ItemShape2D_1", "Brimful.ItemShape2D"},
    {"RotatingDynamicItem_1", "Brimful.RotatingDynamicItem"},
    {"DynamicItem_1", "Brimful.DynamicItem"},
    {"HotItem_1", "Brimful.HotItem"},
    {"Iceberg_Blue", "Brimful.Iceberg"},
    {"Sandblock_Yellow", "Brimful.Sandblock"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Kind& kind = kKinds[data[0] % kKinds.size()];
    fuzzworld::World& world = fuzzworld::World::Get();
    brimful::Stage* stage = world.NewStage();
    brimful::LevelRecord record;
    record.templateName = std::string(kind.templateName);
    record.id = "fuzz";
    record.components.emplace_back(std::string(kind.component),
                                   std::string(fuzzworld::AsText(data + 1, size - 1)));
    if (stage->SpawnItem(record, brimful::Stage::FromResources("Items/"))) {
        stage->Ready();
        // What the item would write back must be readable by its kind again.
        stage->CollectRecords();
        world.Engine().RunFrames(3);
    }
    world.Drop(stage);
    return 0;
}
