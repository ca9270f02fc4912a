#include "game/app/GameTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeNames.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/guide/GuideTemplates.h"
#include "game/items/PropTemplates.h"
#include "game/level/Flow.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterTemplates.h"

namespace brimful {

void GameTemplates::Register() {
    engine::TypeNames::SetPrefix(std::string(Global::TypeNamePrefix));
    // The only level type, "main".
    engine::Resources::Register(std::string(GameController::ResourcesFlowPath) + "main",
                                [](engine::GameObject& root) { root.AddComponent<Flow>(); });
    WaterTemplates::Register();
    PipeMixTemplate::Register();
    PropTemplates::Register();
    DrawingTemplates::Register();
    GuideTemplates::Register();
}

}  // namespace brimful
