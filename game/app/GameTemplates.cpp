#include "game/app/GameTemplates.h"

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
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterTemplates.h"

namespace brimful {

void GameTemplates::Register() {
    engine::TypeNames::SetPrefix(std::string(Global::TypeNamePrefix));
    WaterTemplates::Register();
    PipeMixTemplate::Register();
    PropTemplates::Register();
    DrawingTemplates::Register();
    GuideTemplates::Register();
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
            flow->moveableItemContainer = engine::Resources::Load(PlaceableTemplates::ContainerPath);
        });
}

}  // namespace brimful
