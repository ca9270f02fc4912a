#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeNames.h"
#include "game/level/Flow.h"
#include "game/level/Global.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/Stage.h"

namespace leveltest {

// Every hook call of the test items and flow, in order.
inline std::vector<std::string> gCalls;

// An item that keeps its data string as it is. Data "throw" makes Deserialize fail.
class Box : public brimful::Item, public brimful::ISerializableItem {
public:
    BRIMFUL_COMPONENT(Box)
    std::string data;
    void Deserialize(const std::string& d) override {
        if (d == "throw") throw std::runtime_error("bad data");
        data = d;
        gCalls.push_back("Deserialize " + gameObject()->Name() + " " + d);
    }
    std::string Serialize() override { return data; }
    void OnStageReady() override { gCalls.push_back("OnStageReady " + gameObject()->Name()); }
    void OnValidate() override {
        Item::OnValidate();
        gCalls.push_back("OnValidate " + gameObject()->Name());
    }
};

// A second serializable component, to see that each component gets its own data.
class Extra : public engine::Component, public brimful::ISerializableItem {
public:
    BRIMFUL_COMPONENT(Extra)
    std::string data;
    void Deserialize(const std::string& d) override { data = d; }
    std::string Serialize() override { return data; }
    void OnStageReady() override { gCalls.push_back("OnStageReady Extra"); }
    void OnValidate() override {}
};

// A component that keeps no data.
class Marker : public engine::Component {
public:
    BRIMFUL_COMPONENT(Marker)
};

class RecordingFlow : public brimful::Flow {
public:
    BRIMFUL_COMPONENT(RecordingFlow)
    void OnInitialized() override { gCalls.push_back("OnInitialized"); }
    void OnReady() override { gCalls.push_back("OnReady"); }
    void OnDeserialized() override { gCalls.push_back("OnDeserialized"); }
    void OnItemSpawned(brimful::Item* item) override {
        gCalls.push_back("OnItemSpawned " + item->gameObject()->Name() + " " + item->Id());
    }
};

// A headless engine with the test templates under "Items/" and a stage with a recording flow.
class StageTest : public enginetest::EngineTest {
protected:
    StageTest() {
        engine::TypeNames::SetPrefix(std::string(brimful::Global::TypeNamePrefix));
        gCalls.clear();
        engine::Resources::Register("Items/Box", [](engine::GameObject& root) { root.AddComponent<Box>(); });
        engine::Resources::Register("Items/Pair", [](engine::GameObject& root) {
            root.AddComponent<Box>();
            root.AddComponent<Extra>();
            root.AddComponent<Marker>();
        });
        engine::Resources::Register("Items/Plain", [](engine::GameObject& root) {
            root.AddComponent<brimful::Item>();
            root.AddComponent<Marker>();
        });
        stage = engine::GameObject::Create("Stage")->AddComponent<brimful::Stage>();
        flow = engine::GameObject::Create("Flow")->AddComponent<RecordingFlow>();
    }

    brimful::Stage* MakeStage() {
        return engine::GameObject::Create("Stage")->AddComponent<brimful::Stage>();
    }

    brimful::Stage::InstantiateFn items = brimful::Stage::FromResources("Items/");
    brimful::Stage* stage;
    RecordingFlow* flow;
};

}  // namespace leveltest
