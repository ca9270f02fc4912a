#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace brimful {

class UIGameplayController;

// Builds the gameplay HUD in code into the scene being built: its canvas with the level label, the tool
// row, the ink bar, the retry, hint, skip, extra-coins and settings buttons (with the settings panel the
// gear opens), the countdown panel, the pointing hand and an empty slot for the coin panel; and, in the
// level, the sprites of the built-in tools that follow the pointer.
class GameplayHud {
public:
    // Pictures of the HUD in the art folder.
    static constexpr std::string_view TorchPicture = "torch";
    static constexpr std::string_view ShovelPicture = "shovel";
    static constexpr std::string_view HandPicture = "hud_hand";
    // World size of the torch and shovel sprites (square), and of their pictures' pixels.
    static constexpr float ToolSize = 1.1f;
    // Canvas units of one tool button (square).
    static constexpr float ToolButtonSize = 170.0f;
    // Drawing order of the tool sprites on the line layer: above lines and the drawing pencil.
    static constexpr int ToolSortingOrder = 40;

    // Builds the HUD and returns its controller. The built-in tool buttons are Pencil, Torch, Shovel and
    // Blob, in that order; the hint button is shown and the skip button hidden until the flow decides.
    static UIGameplayController* Create();

    // The in-scene sprite of the torch or the shovel, pivoted on its working tip (shared).
    static std::shared_ptr<engine::Sprite> ToolSprite(std::string_view picture);
};

}  // namespace brimful
