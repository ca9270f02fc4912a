#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/platform/ApplicationConfig.h"

namespace engine {

class Engine;
class RenderDevice;

// The application host: starts SDL with the video and audio drivers it chooses itself (the platform's
// own in a window; "dummy" headless, so no display or sound device is needed), makes the window and the
// render device, turns SDL events into input, focus, pause and quit notifications, and runs the engine's
// frame loop, one engine frame per shown frame.
//
// A window of any size shows the game picture in the phone's shape (ApplicationConfig's shapeWidth :
// shapeHeight), as large as fits, centred, with bars around it. The picture is drawn at that size in
// output pixels, so it stays sharp on high-density displays; Screen reports it, and pointer positions
// are mapped through the letterbox into its pixels. Headless, the picture is width × height.
//
// Life of the app as components see it:
// - focus gained or lost: OnApplicationFocus(true/false);
// - minimised or sent to the background: OnApplicationPause(true); restored or back to the foreground:
//   OnApplicationPause(false). While paused no frames run and sound is held;
// - quit (window closed, the platform's terminate, Engine::Quit, the frame limit, or a stop signal once
//   StopSignals are installed): OnApplicationPause(true) unless already paused, then OnApplicationQuit,
//   and the loop stops, so the game can save.
// Headless runs step a fixed 1/60 s per frame as fast as they can, so they repeat exactly; after `frames`
// frames the run quits. A window's frames are paced to the display: presents wait for its refresh where
// the renderer can, and each frame waits for the next tick of the target frame rate. A screenshot, when asked
// for, is the last frame drawn, written as the run quits.
class Application {
public:
    explicit Application(ApplicationConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The host alive now, or nullptr.
    static Application* Current();

    // Starts SDL, the window (or none), the render device, sound and the engine. False, with an error
    // line, when SDL, the window or the render device cannot be made, or when no display is there to show
    // the window (SDL's invisible drivers serve a window only when named in the config).
    bool Init();
    // Runs until quit or the frame limit. Returns the exit code: 0; 1 when Init or the screenshot failed;
    // 128 + N when stop signal N ended the run (see StopSignals).
    int Run();
    // One round of the loop: events, one engine frame (unless paused), present, frame limit. False once
    // the run is over.
    bool Step();

    // Reads every waiting SDL event.
    void PumpEvents();
    // Handles one SDL event (the pump, and tests with made-up events).
    void HandleEvent(const SDL_Event& event);
    // Ends the run: pause unless paused, the screenshot (when one is asked for), the quit notification,
    // stop. Only the first call acts.
    void Quit();

    // The engine (made by Init).
    Engine& GetEngine() { return *engine_; }
    const ApplicationConfig& Config() const { return config_; }
    bool Running() const { return running_; }
    bool Paused() const { return paused_; }
    bool Focused() const { return focused_; }
    // Frames run so far.
    int FrameCount() const { return framesRun_; }
    bool Fullscreen() const { return fullscreen_; }
    // Fullscreen on the window's display (desktop resolution) or back to the window (F11 toggles).
    void SetFullscreen(bool fullscreen);

    SDL_Window* Window() const { return window_; }
    RenderDevice* Device() const { return device_.get(); }
    // The game picture's rectangle in output pixels.
    const Rect& PictureBox() const { return box_; }
    // A window point (SDL's window coordinates) in game-picture pixels (origin bottom-left, y up).
    Vector2 WindowToScreen(float x, float y) const;
    // The inverse: game-picture pixels → window points.
    Vector2 ScreenToWindow(Vector2 screen) const;

    // Writes the last drawn frame as a PNG; false (with an error line) when it cannot.
    bool SaveScreenshot(const std::string& path);

private:
    // Hands the device to the engine's drawing.
    void AttachDevice();
    // Copies the frame to the window (or finishes it headless).
    void PresentFrame();
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Rereads the output size after a resize and places the game picture in it.
    void RefreshOutput();
    // The game picture's size in pixels.
    Vector2 PictureSize() const;
    void WaitForNextFrame();

    ApplicationConfig config_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RenderDevice> device_;
    SDL_Window* window_ = nullptr;
    bool sdlStarted_ = false;
    bool initialised_ = false;
    bool running_ = false;
    bool quitting_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
    bool fullscreen_ = false;
    bool screenshotFailed_ = false;
    int framesRun_ = 0;
    Rect box_;
    float pointScale_ = 1.0f;  // output pixels per window point
    SDL_FingerID finger_ = 0;  // the one touch followed (multi-touch is off)
    bool fingerDown_ = false;
    Uint64 frameStart_ = 0;
};

}  // namespace engine
