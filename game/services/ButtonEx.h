#pragma once

#include "engine/ui/Button.h"

namespace brimful {

// The game's button: a click of an interactable button first plays the common click sound and reports
// the click to the services controller (its onButtonExClicked event, with the button's transform, for the
// press feedback), then the normal button click runs.
class ButtonEx : public engine::Button {
public:
    BRIMFUL_COMPONENT(ButtonEx)

    // Clicks the button from code as the pointer would, with the click sound and the report.
    void Click();
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace brimful
