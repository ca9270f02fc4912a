#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/level/GameHost.h"

namespace engine {
class Engine;
}

namespace brimful {

class GameController;
class MainFlow;

// One level played on its own, the way the game plays it: the game scene with its main flow, HUD and
// drawing controller on the game camera, building the level from the given file, but without the
// application scene around it (no start-up, no menu, no ads, no save file: the store lives in memory
// only). The level tool plays and checks levels through it, and tests do.
class LevelSession : public GameHost {
public:
    // The level's file contents and the level number it is played as (the number the HUD shows and the
    // progress records keep).
    LevelSession(std::vector<uint8_t> levelBytes, int64_t level);
    ~LevelSession() override;
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Registers the game's templates and the game scene with engine and loads it (the level is built on
    // the scene's first frame). False, with the reason in error, when the scene could not be made.
    bool Start(engine::Engine& engine, std::string& error);

    // The flow and the controller of the level (nullptr before the first frame or once gone).
    MainFlow* Flow() const;
    GameController* Controller() const;
    // How many times the flow asked for the game scene to be reloaded (a retry, or the next level after a
    // win); the session plays on the level it has.
    int ReloadRequests() const { return reloads_; }

    // Whether a level is there to be played by a person: built, its props released and the screen
    // uncovered. Scripted input starts counting its time from then.
    static bool ReadyForInput();
    // The screen position (game-picture pixels) of a button by its input name: on the HUD "pencil",
    // "blob", "torch", "shovel", "object:NAME", "retry", "hint", "skip"; on the open result screen "next",
    // "replay", "shop", "multiplier"; the settings gear and panel buttons ("settings", "settings:close",
    // "settings:sound", ...); on the open spin wheel "wheel_spin", "wheel_close"; none when no such button
    // is shown.
    static std::optional<engine::Vector2> ButtonScreenPosition(const std::string& button);
    // The world position of the picture of the placeable object's holder, once its button was clicked.
    static std::optional<engine::Vector2> HolderWorldPosition(const std::string& objectName);

    Chapter* MainChapter() const override { return nullptr; }
    std::optional<std::vector<uint8_t>> LevelBytes(int64_t level, std::string_view variant) override;
    void ResetGame() override { ++reloads_; }

private:
    std::vector<uint8_t> bytes_;
    int64_t level_ = 1;
    int reloads_ = 0;
};

}  // namespace brimful
