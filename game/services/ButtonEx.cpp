#include "game/services/ButtonEx.h"

#include "engine/ui/PointerEventData.h"
#include "game/services/VogController.h"

namespace brimful {

void ButtonEx::Click() {
    if (IsInteractable()) {
        VogController::Instance()->PlayClickSound();
        VogController::onButtonExClicked().Invoke(transform());
    }
    engine::Button::Click();
}

void ButtonEx::OnPointerClick(engine::PointerEventData& eventData) {
    // Only the primary button clicks, as for the plain button.
    if (eventData.button != 0) return;
    Click();
}

}  // namespace brimful
