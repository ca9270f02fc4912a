#pragma once

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A control that runs its click listeners when the pointer goes down and up again over it while it is
// interactable. While held it shrinks a little about its centre (a drawing effect only: its Transform
// and hit area stay as they are) and it is tinted when not interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    BRIMFUL_COMPONENT(Button)

    // Listeners of a click.
    UIEvent<>& onClick() { return onClick_; }

    // Scale while held (1 turns the effect off) and the time the shrink and the return take, in real
    // seconds.
    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }
    float PressSeconds() const { return pressSeconds_; }
    void SetPressSeconds(float s) { pressSeconds_ = s; }
    // The drawing scale now (1 at rest).
    float VisualScale() const { return visualScale_; }

    // Clicks the button from code as the pointer would: listeners run when it is interactable.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    UIEvent<> onClick_;
    float pressedScale_ = 0.92f;
    float pressSeconds_ = 0.08f;
    float visualScale_ = 1.0f;
};

}  // namespace engine
