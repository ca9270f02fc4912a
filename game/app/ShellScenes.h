#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace brimful {

class Chapter;
class ColorTemplate;

// Builds the game's two scenes and the templates they need: the application scene (the services
// controller, the sound player, the camera, the fader, the main menu, the shop and AppController) and
// the game scene "Game" (GameController with its Stage, the level's default spawner and the water camera
// rig).
// The executable and the tests build the same scenes.
class ShellScenes {
public:
    // The scene loaded first, kept for the whole run.
    static constexpr std::string_view AppScene = "App";
    // The designed view rectangle of the levels, in world units (the phone's 9 : 16).
    static constexpr float ViewWidth = 9.0f;
    static constexpr float ViewHeight = 16.0f;

    struct Options {
        // The first chapter of the main chain; none: the chapters of the streaming-assets folder.
        Chapter* mainChapter = nullptr;
        // The background music; none: the shipped track of the sound player's folder.
        std::shared_ptr<engine::AudioClip> bgm;
        // The colour template; none: the streaming assets' colors.json.
        std::shared_ptr<ColorTemplate> colorTemplate;
    };

    // Registers both scenes and every game template (GameTemplates) with the engine.
    static void Register(engine::Engine& engine, Options options);
    // Builds the game scene's objects into the scene being built: the water camera rig, the drawing
    // controller, the HUD, the main tutorials' controller, the stage and the game controller that builds the
    // selected level.
    static void BuildGameScene();
    // The game camera, sized to the designed view by CameraEx.
    static void BuildCamera();
    // The main chapter read from the streaming assets' "Chapters" folder (kept for the run), or nullptr.
    static Chapter* LoadMainChapter();

    // Scripted input of the game (see InputScript): the screen position of a button by its input name,
    // the main menu's ("menu_start", "menu_shop", "menu_glass") while it is open, the shop's
    // ("shop_close", "shop_tile_ID") while it is open, and those of a level (LevelSession) otherwise; none
    // when no such button is shown.
    static std::optional<engine::Vector2> ButtonScreenPosition(const std::string& button);
    // Whether a person could press something now: a level is there to be played, or the main menu or
    // the shop is open with the screen uncovered. Scripted input counts its time from then.
    static bool ReadyForInput();
};

}  // namespace brimful
