#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace brimful {

class Chapter;
class ColorTemplate;

// Builds the game's two scenes and the templates they need: the application scene (the services
// controller, the sound player, the camera, the fader, the main menu and AppController) and the game
// scene "Game" (GameController with its Stage, the level's default spawner and the water camera rig).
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
        // The game's item templates (water, props, drawing); with them the game scene gets the default
        // spawner with their pools and the water camera rig. Off where a caller builds levels of its own
        // templates only.
        bool itemTemplates = true;
        // Plain stand-ins for item templates that no game code registers yet, so that the shipped levels
        // build (see RegisterStandInItems).
        bool standInItems = true;
    };

    // Registers both scenes and the templates with the engine.
    static void Register(engine::Engine& engine, Options options);
    // The flow templates of the level types ("Flows/main").
    static void RegisterFlows();
    // The game's item templates: the water drop and the glass, the pipe, the props and shapes, and the
    // drawing templates. Registered ones are replaced.
    static void RegisterItemTemplates();
    // Item templates the shipped levels name and no game code provides yet (none at present: every kind
    // they name is one of RegisterItemTemplates). A template that is registered already is left as it is.
    static void RegisterStandInItems();
    // The main chapter read from the streaming assets' "Chapters" folder (kept for the run), or nullptr.
    static Chapter* LoadMainChapter();
};

}  // namespace brimful
