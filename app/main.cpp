// brimful: the game.
//
//   brimful                         the game in a 540 × 960 window (F11 fullscreen)
//   brimful --headless --frames N [--screenshot FILE]
//                                   no display and no sound: runs N frames of 1/60 s, then pauses (the
//                                   save is written), writes frame N as a PNG and quits
//
// Options: --data-dir DIR (save file, analytics log, remote configuration), --assets-dir DIR (levels,
// chapters, settings, sounds), --level N (select level N before start-up), --input FILE (a scripted
// player's clicks and drags, see InputScript, played from when the game scene runs), --seed N, --size WxH,
// --fullscreen, --silent, --video-driver NAME; --help prints the usage. The developer log goes to
// stderr. Ctrl-C or SIGTERM ends the run as closing the window does (the save is written), with the exit
// status 130 or 143.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/StopSignals.h"
#include "game/app/InputPlayer.h"
#include "game/app/InputScript.h"
#include "game/app/LevelSession.h"
#include "game/app/ShellScenes.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"

namespace {

constexpr const char* kUsage =
    "usage: brimful [options]                    the game in a 540x960 window (F11 fullscreen)\n"
    "       brimful --headless --frames N [--screenshot FILE] [options]\n"
    "                                            no display and no sound: N frames of 1/60 s, then pause\n"
    "                                            (the save is written), frame N as a PNG, quit\n"
    "options: --data-dir DIR     save file, analytics log, remote configuration\n"
    "         --assets-dir DIR   levels, chapters, settings, sounds\n"
    "         --level N          select level N before start-up\n"
    "         --input FILE       play these timed clicks and drags once the level runs\n"
    "         --seed N  --size WxH  --fullscreen  --silent  --video-driver NAME\n"
    "         --help             this text\n";

// Whether the assets folder holds anything: without it the game would start to a black picture and a
// screenful of errors about each file it misses.
bool AssetsThere(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && !std::filesystem::is_empty(dir, ec) && !ec;
}

// The game's own options, taken out of what the host left.
struct GameOptions {
    std::optional<int64_t> level;
    // The scripted player's input, when --input named a file.
    std::optional<std::vector<brimful::InputScript::Action>> input;
    bool ok = true;
};

// Reads and checks an input file; false after an error line that names the file.
bool ReadInput(const std::string& path, std::vector<brimful::InputScript::Action>& actions) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        engine::Log::Error("--input " + path + ": is a folder, not a file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("--input " + path + ": " +
                           (std::filesystem::exists(path, ec) ? "cannot be read" : "no such file"));
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!brimful::InputScript::Parse(text.str(), path, actions, error)) {
        engine::Log::Error("--input " + error);
        return false;
    }
    return true;
}

GameOptions ParseGameOptions(const std::vector<std::string>& rest) {
    GameOptions options;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        if (a == "--level") {
            if (i + 1 >= rest.size()) {
                engine::Log::Error("--level needs a level number");
                options.ok = false;
                break;
            }
            const std::string& v = rest[++i];
            int64_t level = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
            if (ec != std::errc() || end != v.data() + v.size() || level < 1) {
                engine::Log::Error("--level needs a level number of 1 or more, not: " + v);
                options.ok = false;
                continue;
            }
            options.level = level;
        } else if (a == "--input") {
            if (i + 1 >= rest.size()) {
                engine::Log::Error("--input needs an input file");
                options.ok = false;
                break;
            }
            std::vector<brimful::InputScript::Action> actions;
            if (ReadInput(rest[++i], actions))
                options.input = std::move(actions);
            else
                options.ok = false;
        } else {
            engine::Log::Warning("Unknown argument ignored: " + a);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }
    std::vector<std::string> rest;
    engine::ApplicationConfig config = engine::ApplicationConfig::FromArgs(argc, argv, &rest);
    config.title = "Brimful";
    GameOptions options = ParseGameOptions(rest);
    if (!options.ok || !config.valid) return 2;
    if (config.headless && config.frames == 0) {
        // A headless run with no end would never stop.
        engine::Log::Error("--headless needs --frames N");
        return 2;
    }
    // The developer log goes to stderr (headless runs have nothing else to show).
    engine::Log::SetEcho(true);
    if (!config.assetsDir.empty()) engine::AppPaths::SetStreamingAssets(config.assetsDir);
    if (std::string assets = engine::AppPaths::StreamingAssets(); !AssetsThere(assets)) {
        engine::Log::Error("No game assets in " + assets +
                           " (the folder is missing or empty): build the game, or give --assets-dir DIR");
        return 1;
    }
    engine::StopSignals::Install();

    engine::Application app(config);
    if (!app.Init()) return 1;
    engine::Engine& engine = app.GetEngine();
    brimful::ShellScenes::Register(engine, {});
    // The services controller opens the player's store while the scene is built, so a chosen level is
    // selected after that and before the start routine reads it on the first frame.
    engine.LoadScene(brimful::ShellScenes::AppScene);
    // Nobody presses an ad's close button in a headless run: an ad closes by itself once its countdown
    // is over, so that the run never waits on it.
    if (config.headless) brimful::AdMediationKit::Instance()->Settings().autoClose = true;
    if (options.level) {
        if (brimful::SecurePrefs::IsInitialized())
            brimful::Level::Select(*options.level);
        else
            engine::Log::Error("--level ignored: the settings store is not open");
    }
    if (options.input) {
        // The player lives in the application scene, so a retry's reload of the game scene does not end
        // it; its time counts from the first frame a level is there to be played. It clicks the HUD's
        // buttons and drags placeable objects from their holders as a person would.
        auto* player = brimful::InputPlayer::Create(std::move(*options.input),
                                                    brimful::LevelSession::ButtonScreenPosition,
                                                    brimful::LevelSession::HolderWorldPosition);
        player->startWhen = brimful::LevelSession::ReadyForInput;
    }
    return app.Run();
}
