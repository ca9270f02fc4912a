// brimful: the game.
//
//   brimful                         the game in a 540 × 960 window (F11 fullscreen)
//   brimful --headless --frames N [--screenshot FILE]
//                                   no display and no sound: runs N frames of 1/60 s, then pauses (the
//                                   save is written), writes frame N as a PNG and quits
//
// Options: --data-dir DIR (save file, analytics log, remote configuration), --assets-dir DIR (levels,
// chapters, settings, sounds), --level N (select level N before start-up), --seed N, --size WxH,
// --fullscreen, --silent, --video-driver NAME. The developer log goes to stderr.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/app/ShellScenes.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"

namespace {

// The game's own options, taken out of what the host left.
struct GameOptions {
    std::optional<int64_t> level;
    bool ok = true;
};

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
        } else {
            engine::Log::Warning("Unknown argument ignored: " + a);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    engine::ApplicationConfig config = engine::ApplicationConfig::FromArgs(argc, argv, &rest);
    config.title = "Brimful";
    GameOptions options = ParseGameOptions(rest);
    if (!options.ok) return 2;
    if (config.headless && config.frames == 0) {
        // A headless run with no end would never stop.
        engine::Log::Error("--headless needs --frames N");
        return 2;
    }
    // The developer log goes to stderr (headless runs have nothing else to show).
    engine::Log::SetEcho(true);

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
    return app.Run();
}
