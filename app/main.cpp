// brimful: the game.
//
//   brimful                         the game in a 540 × 960 window (F11 fullscreen)
//   brimful --headless --frames N [--screenshot FILE]
//                                   no display and no sound: runs N frames of 1/60 s, then pauses (the
//                                   save is written), writes frame N as a PNG and quits
//
// Options: --data-dir DIR (save file, analytics log, remote configuration), --assets-dir DIR (levels,
// chapters, settings, sounds), --level N (select level N before start-up), --input FILE (a scripted
// player's clicks and drags, see InputScript, played from when a level or the main menu is there; or a
// replay, see Replay, played with its own level, seed and length, and compared with it at the end: exit
// status 3 when the world came out different), --record FILE (the run written as a replay when it ends;
// frames then last 1/60 s of game time in a window too), --seed N, --size WxH,
// --fullscreen, --silent, --video-driver NAME; --help prints the usage. The developer log goes to
// stderr. Ctrl-C or SIGTERM ends the run as closing the window does (the save is written), with the exit
// status 130 or 143.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/StopSignals.h"
#include "game/app/InputPlayer.h"
#include "game/app/InputScript.h"
#include "game/app/LevelSession.h"
#include "game/app/Replay.h"
#include "game/app/ReplayTrace.h"
#include "game/app/ShellScenes.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"

namespace {

// The program named in the replays the game records; it replays only those.
constexpr const char* kProgram = "brimful";
// The game's fixed frame time, and the seed of a run that gives none (the random source's own).
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr uint32_t kDefaultSeed = 12345u;

constexpr const char* kUsage =
    "usage: brimful [options]                    the game in a 540x960 window (F11 fullscreen)\n"
    "       brimful --headless --frames N [--screenshot FILE] [options]\n"
    "                                            no display and no sound: N frames of 1/60 s, then pause\n"
    "                                            (the save is written), frame N as a PNG, quit\n"
    "options: --data-dir DIR     save file, analytics log, remote configuration\n"
    "         --assets-dir DIR   levels, chapters, settings, sounds\n"
    "         --level N          select level N before start-up\n"
    "         --input FILE       play these timed clicks and drags once the level runs, or a replay\n"
    "                            (then compared with its recording; exit status 3 when it differs)\n"
    "         --record FILE      write the run as a replay when it ends\n"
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
    // The replay --input named, when it held one.
    std::optional<brimful::Replay> replay;
    // Where the run is recorded (empty: not).
    std::string record;
    bool ok = true;
};

// Reads and checks an input file; false after an error line that names the file.
bool ReadInput(const std::string& path, std::vector<brimful::InputScript::Action>& actions,
               std::optional<brimful::Replay>& replay) {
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
    if (brimful::Replay::IsReplay(text.str())) {
        brimful::Replay r;
        if (!brimful::Replay::Parse(text.str(), path, r, error)) {
            engine::Log::Error("--input " + error);
            return false;
        }
        actions = r.actions;
        replay = std::move(r);
        return true;
    }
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
            if (ReadInput(rest[++i], actions, options.replay))
                options.input = std::move(actions);
            else
                options.ok = false;
        } else if (a == "--record") {
            if (i + 1 >= rest.size()) {
                engine::Log::Error("--record needs a file to write");
                options.ok = false;
                break;
            }
            options.record = rest[++i];
        } else {
            engine::Log::Warning("Unknown argument ignored: " + a);
        }
    }
    return options;
}

// The bytes' digest of the shipped file of a level (0 when there is none to read).
uint64_t LevelFileHash(int64_t level) {
    const std::filesystem::path file = std::filesystem::path(engine::AppPaths::StreamingAssets()) / "Levels" /
                                       "main" / ("level_" + std::to_string(level) + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return brimful::Replay::HashBytes(bytes);
}

// Makes the run the replay recorded: its level, seed, length and picture size. False after an error line
// when the command line asks for something else or the replay is not the game's.
bool ApplyReplay(const brimful::Replay& replay, engine::ApplicationConfig& config, GameOptions& options) {
    auto refuse = [](const std::string& why) {
        engine::Log::Error("--input: " + why);
        return false;
    };
    if (replay.program != kProgram)
        return refuse("a replay recorded by " + replay.program + ", not by " + kProgram +
                      ": replay it there");
    if (std::abs(replay.frameSeconds - kFrameSeconds) > 1e-12)
        return refuse("a replay recorded at another frame time than the game's 1/60 s");
    if (config.seed && *config.seed != replay.seed)
        return refuse("a replay plays its own seed: leave out --seed");
    if (config.frames != 0 && config.frames != replay.frames)
        return refuse("a replay plays its own length (" + std::to_string(replay.frames) +
                      " frames): leave out --frames");
    if (options.level && *options.level != replay.level)
        return refuse("a replay plays its own level (" + std::to_string(replay.level) +
                      "): leave out --level");
    if (replay.frames < 1 || replay.frames > INT32_MAX) return refuse("a replay of no frames or too many");
    config.seed = replay.seed;
    config.frames = static_cast<int>(replay.frames);
    config.fixedStep = true;
    if (config.headless) {
        config.width = replay.screenWidth;
        config.height = replay.screenHeight;
    }
    options.level = replay.level;
    return true;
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
    if (options.replay && !ApplyReplay(*options.replay, config, options)) return 2;
    if (!options.record.empty()) {
        // A recording names its seed, so the same one is set again however the run was started.
        config.seed = config.seed.value_or(kDefaultSeed);
        config.fixedStep = true;
    }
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
    // Made before the scripted player in a recording and in its replay alike, so that both take their
    // digests at the same point of each frame; it lives in the application scene, as the player does.
    engine::Handle<brimful::ReplayTrace> trace;
    if (options.replay || !options.record.empty())
        trace = brimful::ReplayTrace::Create(!options.record.empty());
    const int64_t level = brimful::SecurePrefs::IsInitialized() ? brimful::Level::SelectedLevel() : 1;
    if (options.replay && options.replay->levelHash != LevelFileHash(level)) {
        engine::Log::Error("--input: the replay was recorded on another level " + std::to_string(level) +
                           " than the game has now");
        return 2;
    }
    if (options.input) {
        // The player lives in the application scene, so a retry's reload of the game scene does not end
        // it; its time counts from the first frame a level is there to be played, or the main menu or
        // the shop is open. It clicks the menu's, the shop's and the HUD's buttons and drags placeable
        // objects from their holders as a person would.
        auto* player = brimful::InputPlayer::Create(std::move(*options.input),
                                                    brimful::ShellScenes::ButtonScreenPosition,
                                                    brimful::LevelSession::HolderWorldPosition);
        player->startWhen = brimful::ShellScenes::ReadyForInput;
    }
    int status = app.Run();
    if (!trace) return status;
    brimful::Replay made = trace->Result();
    made.program = kProgram;
    made.level = level;
    made.levelFile = "level_" + std::to_string(level) + ".txt";
    made.levelHash = LevelFileHash(level);
    made.seed = *config.seed;
    made.frameSeconds = kFrameSeconds;
    made.screenWidth = engine::Screen::Width();
    made.screenHeight = engine::Screen::Height();
    if (!options.record.empty()) {
        std::ofstream out(options.record, std::ios::binary | std::ios::trunc);
        out << made.ToJson();
        if (!out) {
            engine::Log::Error("--record " + options.record + ": cannot be written");
            if (status == 0) status = 1;
        }
    }
    if (options.replay) {
        brimful::Replay::Comparison c = options.replay->Compare(made);
        std::cout << c.line << std::endl;
        if (!c.same && status == 0) status = 3;
    }
    return status;
}
