/*
 * Shows a tool button's state through its images and its clickable control; every part is reached
 * through a handle and skipped when that handle is empty.
 */
#include "game/ui/ButtonTool.h"

#include "engine/core/GameObject.h"

namespace brimful {

void ButtonTool::SetSelection(bool state) {
    isEnable = state;
    if (engine::Image* icon = image.Get()) {
        icon->SetSprite(spriteSelected);
        icon->SetEnabled(spriteSelected != nullptr);
    }
    if (engine::Image* background = imageBackground.Get())
        background->SetSprite(state ? spriteBackgroundSelected : spriteBackgroundUnselected);
}

void ButtonTool::SetInteractable(bool state) {
    if (engine::Button* b = button.Get()) b->SetInteractable(state);
}

void ButtonTool::SetDisabled() {
    // Only the veil is switched here; SetInteractable leaves it alone.
    if (engine::Image* veil = imageDisabled.Get()) veil->gameObject()->SetActive(true);
    SetInteractable(false);
}

}  // namespace brimful
