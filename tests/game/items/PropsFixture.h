#pragma once

#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeNames.h"
#include "engine/math/Quaternion.h"
#include "game/items/PropTemplates.h"
#include "game/level/Global.h"
#include "game/level/LevelRecord.h"
#include "game/level/Stage.h"

namespace propstest {

// A headless engine with the prop templates and a stage that spawns items from them as a level does.
class PropsTest : public enginetest::EngineTest {
protected:
    PropsTest() {
        engine::TypeNames::SetPrefix(std::string(brimful::Global::TypeNamePrefix));
        brimful::PropTemplates::Register();
        stage = engine::GameObject::Create("Stage")->AddComponent<brimful::Stage>();
        stage->Initialize(nullptr);
    }

    // Spawns the template (a path of PropTemplates) at a place, with component data strings.
    brimful::Item* Spawn(std::string_view path, engine::Vector2 at, float degrees = 0.0f,
                         std::vector<std::pair<std::string, std::string>> components = {}) {
        brimful::LevelRecord r;
        r.templateName = std::string(path.substr(path.find('/') + 1));
        r.position = {at.x, at.y, 0.0f};
        r.rotation = engine::Quaternion::Euler(0.0f, 0.0f, degrees);
        r.components = std::move(components);
        return stage->SpawnItem(r, brimful::Stage::FromResources("Items/"));
    }

    // Spawns and gives the item's component of type T.
    template <class T>
    T* SpawnAs(std::string_view path, engine::Vector2 at, float degrees = 0.0f,
               std::vector<std::pair<std::string, std::string>> components = {}) {
        brimful::Item* item = Spawn(path, at, degrees, std::move(components));
        return item ? item->GetComponent<T>() : nullptr;
    }

    // The data string the stage would write for the item's component of that key ("" when left out).
    std::string Written(const brimful::Item* item, const std::string& key) {
        auto records = stage->CollectRecords();
        const std::string name = item->gameObject()->Name();
        for (const auto& r : records)
            if (r.templateName == name && r.id == item->Id())
                for (const auto& [k, v] : r.components)
                    if (k == key) return v;
        return "";
    }

    brimful::Stage* stage = nullptr;
};

}  // namespace propstest
