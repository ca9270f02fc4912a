// Cost of loading a level of 200 items: reading its records alone, and reading them with the stage
// spawning one item per record from its template (copy, placement, JSON data, flow hooks) and readying
// them. The difference is what the stage adds on top of the file format.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeNames.h"
#include "game/level/Flow.h"
#include "game/level/Global.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelWriter.h"
#include "game/level/Stage.h"

namespace brimful {

// An item kind that reads a small JSON object, as the game's item kinds do.
class BenchItem : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(BenchItem)
    float velocity = 0;
    std::string colorDataName;
    std::vector<float> points;

    void Deserialize(const std::string& data) override {
        auto j = nlohmann::json::parse(data);
        velocity = j.at("velocity").get<float>();
        colorDataName = j.at("colorDataName").get<std::string>();
        points = j.at("points").get<std::vector<float>>();
    }
    std::string Serialize() override { return {}; }
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }
};

// Counts the items it is told about, as a level type's flow would keep them.
class BenchFlow : public Flow {
public:
    BRIMFUL_COMPONENT(BenchFlow)
    int spawned = 0;
    void OnItemSpawned(Item*) override { ++spawned; }
};

}  // namespace brimful

namespace {

using namespace brimful;

constexpr int kItems = 200;

std::vector<uint8_t> MakeLevel() {
    std::vector<LevelRecord> records;
    for (int i = 0; i < kItems; ++i) {
        LevelRecord r;
        r.templateName = i % 2 ? "Glass" : "PipeMix";
        r.id = "item_" + std::to_string(i);
        r.position = {static_cast<float>(i % 20) * 0.5f, static_cast<float>(i / 20) * -0.5f, 0.0f};
        r.rotation = engine::Quaternion::FromZ(static_cast<float>(i));
        r.components = {{"Brimful.BenchItem",
                         R"({"velocity":2.5,"colorDataName":"Blue","points":[0,0.5,1,1.5,2,2.5,3,3.5]})"}};
        records.push_back(std::move(r));
    }
    return LevelWriter::Encode(records);
}

void BM_ReadLevelBytes(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MakeLevel();
    for (auto _ : state) {
        LevelReader reader(bytes);
        LevelRecord r;
        int n = 0;
        while (reader.Next(r))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLevelBytes);

void BM_ReadAndSpawnLevel(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MakeLevel();
    engine::Log::Capture quiet;
    auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
    engine::TypeNames::SetPrefix(std::string(Global::TypeNamePrefix));
    for (const char* name : {"Items/Glass", "Items/PipeMix"})
        engine::Resources::Register(name, [](engine::GameObject& root) { root.AddComponent<BenchItem>(); });
    const Stage::InstantiateFn instantiate = Stage::FromResources("Items/");
    for (auto _ : state) {
        auto* stage = engine::GameObject::Create("Stage")->AddComponent<Stage>();
        auto* flow = engine::GameObject::Create("Flow")->AddComponent<BenchFlow>();
        stage->Initialize(flow);
        bool ok = stage->Deserialize(bytes, instantiate);
        stage->Ready();
        benchmark::DoNotOptimize(ok);
        // Taking the level down again is part of every load's life, but not of the load itself.
        state.PauseTiming();
        if (!ok || flow->spawned != kItems) state.SkipWithError("the level did not load");
        engine::DestroyImmediate(stage->gameObject());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ReadAndSpawnLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
