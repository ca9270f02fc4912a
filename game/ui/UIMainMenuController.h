#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/util/Event.h"

namespace brimful {

class GlassMainMenu;
class SettingsPanel;

// The main menu: the level number, a start button, the shop button and a big glass wearing the player's
// skin, on a canvas of its own. It is open exactly while its canvas is enabled; it is shown at start-up
// on a later run, hidden when a level starts and while the shop opened from it is open.
class UIMainMenuController : public engine::Component {
public:
    BRIMFUL_COMPONENT(UIMainMenuController)

    // Set in the scene.
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Text> textLevel;
    engine::Handle<engine::Button> buttonStart;
    engine::Handle<engine::Button> buttonShop;
    engine::Handle<GlassMainMenu> glassMainMenu;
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
    // The shop button: opens the shop with the menu closed behind it; closing the shop opens the menu
    // again with its glass in the skin worn then.
    void Shop();
    // The big glass wears the skin worn now.
    void UpdateTheme();
    // A tap on the menu's glass: any running tween of transform ends at once, then its scale and angle
    // get a short punch (on real time).
    void OnIceGlassClicked(engine::Transform* transform);

    // The menu starts closed.
    void Awake() override;
    // The start button raises onStartClicked, the shop button opens the shop, a tap on the glass punches
    // it.
    void Start() override;
};

}  // namespace brimful
