#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/util/Event.h"

namespace brimful {

class SettingsPanel;

// The main menu: the level number and a start button on a canvas of its own. It is open exactly while
// its canvas is enabled; it is shown at start-up on a later run and hidden when a level starts.
class UIMainMenuController : public engine::Component {
public:
    BRIMFUL_COMPONENT(UIMainMenuController)

    // Set in the scene.
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Text> textLevel;
    engine::Handle<engine::Button> buttonStart;
    // The gear and the settings panel it opens (wired by SettingsPanel::AttachGear).
    engine::Handle<engine::Button> buttonSettings;
    engine::Handle<SettingsPanel> settingsPanel;
    // Raised when the start button is pressed; the application enters the game on it.
    Event<> onStartClicked;

    // Uncovers the screen, shows "Level {0}" with the selected level and opens the menu.
    void Show();
    // Covers the screen; once covered, closes the menu and runs onComplete when given.
    void Hide(std::function<void()> onComplete);
    // Whether the menu's canvas is enabled.
    bool IsVisible() const;

    // The menu starts closed.
    void Awake() override;
    // The start button raises onStartClicked.
    void Start() override;
};

}  // namespace brimful
