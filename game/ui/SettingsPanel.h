#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace brimful {

// The settings panel: four switches (sound effects, music, vibration and colour symbols) and a close
// button on a card over a darkened screen, on a canvas of its own above the screen that opens it. It is
// open exactly while its canvas is enabled. The switches act at once: the first three through the
// services controller (kept in the settings store under "mute_sfx", "mute" and "vibration"), the last
// through ColorSymbols (kept under "color_symbols"). Opening it pauses nothing; the darkened screen only
// keeps the pointer off what lies below.
class SettingsPanel : public engine::Component {
public:
    BRIMFUL_COMPONENT(SettingsPanel)

    // The switches, in the order the panel lists them.
    enum class Switch { Sound, Music, Vibration, Symbols };
    static constexpr std::array<Switch, 4> Switches = {Switch::Sound, Switch::Music, Switch::Vibration,
                                                       Switch::Symbols};
    // The panel's canvas order: above the HUD, the result screen and the main menu.
    static constexpr int SortingOrder = 50;

    // Scripted-input names: the gear of the screen shown now, the panel's close button and its switches.
    static constexpr std::string_view GearButton = "settings";
    static constexpr std::string_view CloseButton = "settings:close";
    // "settings:sound", "settings:music", "settings:vibration", "settings:symbols".
    static std::string_view ButtonName(Switch s);
    // Whether name is one of the names above.
    static bool IsButtonName(std::string_view name);

    // --- wiring (set by Create) ---
    engine::Handle<engine::Canvas> canvas;
    // The gear that opens the panel (see AttachGear).
    engine::Handle<engine::Button> gear;
    engine::Handle<engine::Button> buttonClose;
    std::array<engine::Handle<engine::Button>, 4> buttonSwitches;
    std::array<engine::Handle<engine::Image>, 4> imageSwitches;
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;

    // Builds a closed panel on a canvas of its own, named name, into the scene being built.
    static SettingsPanel* Create(const std::string& name);
    // Builds a round gear button under parent, anchored at anchor and placed there by its middle.
    static engine::Button* CreateGear(engine::Transform* parent, engine::Vector2 anchor,
                                      engine::Vector2 position, float size);
    // Makes a gear open this panel.
    void AttachGear(engine::Button* button);

    void Open();
    void Close();
    bool IsOpen() const;

    // Whether a switch is on as the player set it (sound and music: not muted).
    static bool IsOn(Switch s);
    // Flips a switch and applies it at once. Without a services controller (a level played on its own)
    // the store and the sound player are set directly, the same way.
    static void Toggle(Switch s);
    // Whether the switch's picture shows it on.
    bool ShowsOn(Switch s) const;
    // Sets every switch's picture from the stored settings.
    void Refresh();

    // The screen position (game-picture pixels) of a button by its scripted-input name: the gear of a
    // shown screen while its panel is closed, the switches and close button of an open panel; none
    // otherwise.
    static std::optional<engine::Vector2> ButtonScreenPosition(std::string_view name);

    // The panel starts closed; its buttons are wired.
    void Awake() override;
};

}  // namespace brimful
