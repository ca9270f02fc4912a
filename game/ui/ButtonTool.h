#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/guide/ToolType.h"
#include "game/guide/TutorialButton.h"
#include "game/ui/ToolAnimator.h"

namespace engine {
class Sprite;
}

namespace brimful {

// One tool button of the gameplay HUD: a background that shows whether it is the selected tool, the
// tool's icon, the in-scene sprite that follows the pointer while the tool is used, and for object
// buttons the name of the placeable object it hands out. The main tutorials reach it as a TutorialButton.
class ButtonTool : public engine::Component, public TutorialButton {
public:
    BRIMFUL_COMPONENT(ButtonTool)

    // Current selection state, set by SetSelection.
    bool isEnable = false;
    // The background, showing the selected or unselected background sprite.
    engine::Handle<engine::Image> imageBackground;
    // The tool's icon.
    engine::Handle<engine::Image> image;
    // The tool's sprite in the level, moved with the pointer while the tool is used (none for objects).
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // The motion of that sprite; the HUD drives only its speed.
    engine::Handle<ToolAnimator> animator;
    // The tool this button selects.
    ToolType toolType = ToolType::Pencil;
    // The frame around the button (part of its looks; not driven by code).
    engine::Handle<engine::Image> imageSelected;
    // The veil shown once the button is disabled.
    engine::Handle<engine::Image> imageDisabled;
    // Icon sprites.
    std::shared_ptr<engine::Sprite> spriteSelected;
    std::shared_ptr<engine::Sprite> spriteUnselected;
    // Background sprites.
    std::shared_ptr<engine::Sprite> spriteBackgroundSelected;
    std::shared_ptr<engine::Sprite> spriteBackgroundUnselected;
    // Played by the flow while the shovel or torch actually removes substance.
    engine::Handle<engine::ParticleSystem> particleGO;
    // The clickable control.
    engine::Handle<engine::Button> button;
    // For object buttons, the template name of the placeable object; empty for the built-in tools.
    std::string ObjectName;

    bool IsEnable() const override { return isEnable; }
    bool IsObject() const { return toolType == ToolType::Object; }

    // Selects or deselects: the icon shows the selected icon sprite (both states; the background tells
    // them apart) and the background shows the background sprite of the state. An icon without a sprite
    // is not drawn at all, so a missing picture leaves the button plain rather than a white square.
    void SetSelection(bool state) override;
    // The button's own interactable switch.
    void SetInteractable(bool state);
    // Shows the disabled veil and makes the button non-interactable for good.
    void SetDisabled();
    // The icon the tutorial's hand points at.
    engine::Image* TutorialIcon() const override { return image.Get(); }
};

}  // namespace brimful
