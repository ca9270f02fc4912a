#include "game/app/GameTemplates.h"

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeNames.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/gameplay/MainFlow.h"
#include "game/guide/GuideTemplates.h"
#include "game/items/HotItem.h"
#include "game/items/PlaceableTemplates.h"
#include "game/items/PropTemplates.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/services/AudioManager.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/substance/SubstanceTemplates.h"
#include "game/util/Spawnable.h"
#include "game/water/ColorTemplate.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterTemplates.h"

namespace brimful {

namespace {

// The colour name of each substance water pool, by pool id.
std::map<std::string, std::string, std::less<>>& SubstanceWaterColors() {
    static std::map<std::string, std::string, std::less<>> colors;
    return colors;
}

// Gives a drop the colour of the table's entry, when the table has it.
void Tint(engine::GameObject& object, std::string_view colorName) {
    auto* drop = object.GetComponent<WaterDrop>();
    ColorTemplate* colors = ColorTemplate::Current();
    if (!drop || !colors) return;
    int index = ColorTemplate::GetColorDataIndexFromName(colorName, colors->ColorNames());
    if (index < 0) return;
    drop->SetColorName(std::string(colorName));
    drop->Initialize(index, colors->colorData[static_cast<size_t>(index)].color);
}

// The drop templates of the sand and ice blocks: drops of one colour each, in pools of their own. A drop
// that mixed before it went back to its pool is given its block's colour again as it is spawned.
void RegisterSubstanceWater() {
    for (auto kind : {SubstanceTemplates::Kind::Ice, SubstanceTemplates::Kind::Sand}) {
        for (std::string_view color : SubstanceTemplates::Colors) {
            std::string pool = SubstanceTemplates::PoolId(kind, color), name(color);
            SubstanceWaterColors()[pool] = name;
            engine::Resources::Register("Items/" + pool, [pool, name](engine::GameObject& root) {
                WaterDropTemplate::Build(root);
                root.GetComponent<Spawnable>()->poolId = pool;
                Tint(root, name);
            });
        }
    }
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    SubstanceSpawner::onSubstanceSpawned.Subscribe(
        [](engine::GameObject* water, const SubstanceSpawner& block) {
            auto it = SubstanceWaterColors().find(block.substanceID);
            if (water && it != SubstanceWaterColors().end()) Tint(*water, it->second);
        });
}

}  // namespace

void GameTemplates::Register() {
    engine::TypeNames::SetPrefix(std::string(Global::TypeNamePrefix));
    WaterTemplates::Register();
    PipeMixTemplate::Register();
    PropTemplates::Register();
    DrawingTemplates::Register();
    GuideTemplates::Register();
    SubstanceTemplates::Register();
    RegisterSubstanceWater();
    // The only level type, "main", with the pools of the level's short-lived objects.
    engine::Resources::Register(
        std::string(GameController::ResourcesFlowPath) + "main", [](engine::GameObject& root) {
            auto* flow = root.AddComponent<MainFlow>();
            flow->spawnables = {
                {std::string(WaterDropTemplate::PoolId), engine::Resources::Load(WaterDropTemplate::Path)},
                {DrawController::LineSegmentNormalName, engine::Resources::Load(DrawingTemplates::LinePath)},
                {DrawController::LineSegmentJellyName,
                 engine::Resources::Load(DrawingTemplates::JellyLinePath)},
                {DrawController::ColliderPoolName, engine::Resources::Load(DrawingTemplates::ColliderPath)},
                {std::string(HotItem::SteamPoolId), engine::Resources::Load(PropTemplates::SteamPath)},
            };
            flow->audioDigSand = AudioManager::LoadSound("dig");
            flow->audioMeltIce = AudioManager::LoadSound("melt");
            for (const auto& [pool, color] : SubstanceWaterColors())
                flow->spawnables.push_back({pool, engine::Resources::Load("Items/" + pool)});
            flow->moveableItemContainer = engine::Resources::Load(PlaceableTemplates::ContainerPath);
        });
}

}  // namespace brimful
