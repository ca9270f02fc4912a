/*
 * An interactable button plays the click sound and raises the shared event first; the base click
 * handling runs either way.
 */
#include "game/app/ButtonEx.h"

#include "game/app/VogController.h"

namespace brimful {

void ButtonEx::OnPointerClick(engine::PointerEventData& eventData) {
    if (IsInteractable()) {
        VogController* services = VogController::Instance();
        services->PlayClickSound();
        VogController::onButtonExClicked().Invoke(transform());
    }
    engine::Button::OnPointerClick(eventData);
}

}  // namespace brimful
