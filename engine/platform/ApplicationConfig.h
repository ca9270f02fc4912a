#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the application host runs: in a window or headless, the window's shape, and for runs that must
// repeat (tests, screenshots, CI) a frame limit, a screenshot and a seed.
struct ApplicationConfig {
    // No window, no display and no sound device: a software picture in memory, a fixed 1/60 s step per
    // frame, the silent sound backend and recorded platform services.
    bool headless = false;
    // The window's size in window points, and the game picture's size headless.
    int width = 540;
    int height = 960;
    // The phone's shape, width : height. A window shows the largest picture of this shape that fits it,
    // centred, with bars around it.
    int shapeWidth = 9;
    int shapeHeight = 16;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    std::string title = "Brimful";
    // SDL's video driver for the window (empty: the platform's own, tried in SDL's usual order; tests use
    // "offscreen"). Headless always uses "dummy".
    std::string videoDriver;
    // Sound through the silent backend even in a window (no sound device is opened). Headless is always
    // silent.
    bool silent = false;
    // Every frame lasts exactly 1/60 s of game time in a window too, as headless (a recorded play must run
    // the same again); the window is still paced to the display.
    bool fixedStep = false;
    // Frames per second the window aims for.
    int targetFrameRate = 60;
    // Stop after this many frames (0: run until quit); frame N is then paused, captured and quit.
    int frames = 0;
    // Where the last frame drawn is written as a PNG when the run ends, however it ends (empty: none).
    std::string screenshotPath;
    // Seed of the one random source (none: the engine's default).
    std::optional<uint32_t> seed;
    // Folder overrides (empty: the usual folders, see AppPaths).
    std::string dataDir;
    std::string assetsDir;

    // False when FromArgs met a bad or missing value: the command line asks for something else than what
    // would run, so a program should refuse to start.
    bool valid = true;

    // Reads the command line: --headless, --frames N, --screenshot FILE, --seed S, --size WxH,
    // --fullscreen, --silent, --video-driver NAME, --data-dir DIR, --assets-dir DIR. Unknown arguments are
    // left for the caller (they are put in `rest`, in order); a bad value gives an error line, keeps the
    // default and clears `valid`.
    static ApplicationConfig FromArgs(int argc, char** argv, std::vector<std::string>* rest = nullptr);
};

}  // namespace engine
