#include "game/services/ButtonEx.h"

#include "engine/ui/PointerEventData.h"
#include "game/services/VogController.h"

namespace brimful {

void ButtonEx::Click() {
    if (IsInteractable()) {
        // The click sound belongs to a services controller that lives; a button never brings one to life
        // (that would open the store and read the save file, say in a level played on its own).
        if (VogController* vog = VogController::Existing()) vog->PlayClickSound();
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
