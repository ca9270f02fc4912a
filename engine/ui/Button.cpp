/*
 * Runs the click listeners when allowed and moves the drawn scale towards its pressed or resting
 * value each frame.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    Click();
}

void Button::LateUpdate() {
    Selectable::LateUpdate();
    float target = IsPressed() ? pressedScale_ : 1.0f;
    if (pressSeconds_ <= 0.0f) {
        visualScale_ = target;
        return;
    }
    // Real time, so that the feedback works while the game is paused (time scale 0).
    float step = std::abs(1.0f - pressedScale_) / pressSeconds_ * Time::UnscaledDeltaTime();
    // The defaults cover 0.08 in 0.08 seconds, so a 0.016-second frame steps 0.016; min and max
    // stop it at the target.
    if (visualScale_ < target)
        visualScale_ = std::min(target, visualScale_ + step);
    else
        visualScale_ = std::max(target, visualScale_ - step);
}

void Button::OnDisable() {
    Selectable::OnDisable();
    // Starts at rest when enabled again.
    visualScale_ = 1.0f;
}

}  // namespace engine
