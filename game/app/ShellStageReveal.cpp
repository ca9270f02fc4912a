#include "game/app/ShellStageReveal.h"

#include "game/level/Flow.h"
#include "game/level/GameController.h"
#include "game/level/Stage.h"
#include "game/services/PanelFade.h"

namespace brimful {

void ShellStageReveal::Update() {
    if (revealed_) return;
    GameController* game = GameController::Instance();
    if (!game || !game->stage || !game->stage->IsReady()) return;
    revealed_ = true;
    // A level type with a flow of its own fades its level in itself.
    Flow* flow = game->stage->GetFlow();
    if (flow && flow->TypeName() != Flow::StaticTypeName()) return;
    PanelFade::Instance()->Hide(nullptr, 0);
}

}  // namespace brimful
