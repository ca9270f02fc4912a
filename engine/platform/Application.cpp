#include "engine/platform/Application.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

Application* gCurrent = nullptr;

KeyCode ToKeyCode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

int ToButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

Application::Application(ApplicationConfig config) : config_(std::move(config)) {
    if (gCurrent) Log::Warning("A second application host was made; the newest one is current");
    gCurrent = this;
    fullscreen_ = config_.fullscreen;
}

Application::~Application() {
    // Objects first (their OnDestroy may still stop sounds), then sound, the picture, the window, SDL.
    engine_.reset();
    AudioDevice::Close();
    device_.reset();
    PlatformServices::UseWindow(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::Current() {
    return gCurrent;
}

bool Application::Init() {
    if (initialised_) return true;
    if (!config_.dataDir.empty()) AppPaths::SetPersistentData(config_.dataDir);
    if (!config_.assetsDir.empty()) AppPaths::SetStreamingAssets(config_.assetsDir);
    if (config_.seed) Random::Seed(*config_.seed);

    // The drivers are ours to choose, whatever SDL_VIDEODRIVER or SDL_AUDIODRIVER say. An empty text
    // lets SDL pick the platform's own.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, config_.headless ? "dummy" : config_.videoDriver.c_str(),
                            SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, config_.headless ? "dummy" : "", SDL_HINT_OVERRIDE);
    // Touches come as touches only; the one followed finger is turned into the pointer below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string(config_.headless ? "SDL could not start: " : "No window could be opened: ") +
                   SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (!config_.headless && config_.videoDriver.empty()) {
        // With no display SDL falls back to a driver whose windows nobody sees: a game that seems to
        // start and shows nothing. Those drivers serve only when asked for by name.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            Log::Error(
                "No window could be opened: no display was found. Start the game from a desktop "
                "session, or run it with --headless --frames N");
            return false;
        }
    }

    if (config_.headless) {
        device_ = RenderDevice::CreateHeadless(config_.width, config_.height);
    } else {
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (config_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (config_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config_.width, config_.height, flags);
        if (!window_) {
            Log::Error(std::string("The window could not be made: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 90, 160);
        // Presents wait for the display's refresh, so a window draws no more frames than it shows; the
        // frame wait below still holds the rate where the renderer cannot wait (software, some drivers)
        // or the display refreshes faster than the target.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
        device_ = RenderDevice::CreateForWindow(window_);
        PlatformServices::UseWindow(window_);
        SDL_RendererInfo info;
        if (device_ && SDL_GetRendererInfo(device_->NativeRenderer(), &info) == 0)
            Log::Info(std::string("Drawing with ") + info.name + " on " + SDL_GetCurrentVideoDriver() +
                      ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", in step with the display"
                                                                : ", paced by the frame wait"));
    }
    if (!device_) {
        Log::Error("The render device could not be made");
        return false;
    }

    // Headless frames last exactly 1/60 s each; a window follows the wall clock unless asked not to.
    std::unique_ptr<Clock> clock;
    if (config_.headless || config_.fixedStep)
        clock = std::make_unique<ManualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<SystemClock>();
    engine_ = std::make_unique<Engine>(std::move(clock));
    engine_->System<InputSystem>();
    bool silent = config_.headless || config_.silent;
    engine_->AddSystem(
        std::make_unique<AudioSystem>(silent ? AudioSystem::Backend::Silent : AudioSystem::Backend::Device));
    AttachDevice();
    RefreshOutput();
    initialised_ = true;
    running_ = true;
    frameStart_ = SDL_GetPerformanceCounter();
    return true;
}

int Application::Run() {
    if (!Init()) return 1;
    while (Step()) {
    }
    if (int signal = StopSignals::Received()) return StopSignals::ExitStatus(signal);
    return screenshotFailed_ ? 1 : 0;
}

bool Application::Step() {
    if (!running_) return false;
    PumpEvents();
    if (int signal = StopSignals::Received(); signal && running_) {
        // Like a closed window: the game pauses (and saves) and hears of the quit before the loop ends.
        Log::Info(std::string("Stopping on ") + StopSignals::Name(signal));
        Quit();
    }
    if (!running_) return false;
    if (paused_) {
        // Nothing to draw while minimised or in the background: sleep until something happens.
        if (!config_.headless) SDL_WaitEventTimeout(nullptr, 100);
        return running_;
    }
    engine_->RunFrame();
    PresentFrame();
    ++framesRun_;
    if (engine_->QuitRequested()) {
        Quit();
        return false;
    }
    if (config_.frames > 0 && framesRun_ >= config_.frames) {
        Quit();
        return false;
    }
    WaitForNextFrame();
    return running_;
}

void Application::WaitForNextFrame() {
    if (config_.headless || config_.targetFrameRate <= 0) return;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 budget = freq / static_cast<Uint64>(config_.targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 elapsed = now - frameStart_;
    if (elapsed < budget) {
        Uint32 ms = static_cast<Uint32>((budget - elapsed) * 1000 / freq);
        if (ms > 0) SDL_Delay(ms);
    }
    frameStart_ = SDL_GetPerformanceCounter();
}

void Application::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e);
}

void Application::HandleEvent(const SDL_Event& e) {
    if (!engine_) return;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            SetPaused(minimised_);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    SetPaused(background_);
                    RefreshOutput();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    RefreshOutput();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::FeedMousePosition(
                    WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = ToButton(e.button.button);
            if (b >= 0 && e.button.which != SDL_TOUCH_MOUSEID)
                Input::FeedMouseButton(
                    b, e.type == SDL_MOUSEBUTTONDOWN,
                    WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Touch positions come as fractions of the window.
            int w = config_.width, h = config_.height;
            if (window_) SDL_GetWindowSize(window_, &w, &h);
            Vector2 p =
                WindowToScreen(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;  // a second finger: multi-touch is off
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Input::FeedMouseButton(0, true, p);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    Input::FeedMouseButton(0, false, p);
                } else {
                    Input::FeedMousePosition(p);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            KeyCode k = ToKeyCode(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            bool down = e.type == SDL_KEYDOWN;
            Input::FeedKey(k, down);
            if (k == KeyCode::F11 && down) SetFullscreen(!fullscreen_);
            break;
        }
        default:
            break;
    }
}

void Application::Quit() {
    if (quitting_ || !engine_) return;
    quitting_ = true;
    SetPaused(true);
    // The last frame drawn, however the run ends (frame limit, Engine::Quit, the window closed).
    if (!config_.screenshotPath.empty() && framesRun_ > 0)
        screenshotFailed_ = !SaveScreenshot(config_.screenshotPath);
    engine_->BroadcastQuit();
    running_ = false;
}

void Application::SetPaused(bool paused) {
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    // A comeback after the run ended changes nothing.
    if (quitting_ && !paused) return;
    if (auto* audio = engine_->GetSystem<AudioSystem>()) audio->SetPaused(paused);
    engine_->BroadcastPause(paused);
}

void Application::SetFocused(bool focused) {
    if (focused == focused_ || !engine_) return;
    focused_ = focused;
    // What was held when the focus went will never see its release.
    if (!focused) Input::FeedReleaseAll();
    engine_->BroadcastFocus(focused);
}

void Application::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (window_ && SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    RefreshOutput();
}

Vector2 Application::WindowToScreen(float x, float y) const {
    return Letterbox::WindowToPicture({x, y}, pointScale_, box_, PictureSize());
}

Vector2 Application::ScreenToWindow(Vector2 screen) const {
    return Letterbox::PictureToWindow(screen, pointScale_, box_, PictureSize());
}

Vector2 Application::PictureSize() const {
    if (!device_) return {static_cast<float>(config_.width), static_cast<float>(config_.height)};
    return {static_cast<float>(device_->PictureWidth()), static_cast<float>(device_->PictureHeight())};
}

void Application::AttachDevice() {
    // The render system clears the picture and draws the cameras into it in the frame's render phase.
    engine_->System<RenderSystem>().SetDevice(device_.get());
}

void Application::PresentFrame() {
    device_->Present();
}

void Application::RefreshOutput() {
    if (!device_) return;
    float dpi = PlatformServices::Display().dpi;
    if (!window_) {
        // Headless the picture is the output: no bars, one pixel per point.
        pointScale_ = 1.0f;
        box_ = Rect{0, 0, static_cast<float>(device_->PictureWidth()),
                    static_cast<float>(device_->PictureHeight())};
        Screen::Set(device_->PictureWidth(), device_->PictureHeight(), dpi);
        return;
    }
    int pointsW = 0, pointsH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    // The window's size in pixels. (The renderer's output size reads as the target's while the picture
    // target is bound, so it is not asked.)
    SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    pointScale_ = pointsW > 0 ? static_cast<float>(outW) / static_cast<float>(pointsW) : 1.0f;
    // The picture is drawn at the letterbox's own size in output pixels, so it stays sharp on
    // high-density displays and whatever the window; the game reads that size through Screen.
    box_ = Letterbox::Fit(outW, outH, config_.shapeWidth, config_.shapeHeight);
    int w = static_cast<int>(box_.width), h = static_cast<int>(box_.height);
    if ((w != device_->PictureWidth() || h != device_->PictureHeight()) && !device_->SetPictureSize(w, h))
        Log::Error("The game picture could not be resized to " + std::to_string(w) + "x" + std::to_string(h));
    device_->SetPresentBox(box_);
    Screen::Set(device_->PictureWidth(), device_->PictureHeight(), dpi);
}

bool Application::SaveScreenshot(const std::string& path) {
    if (!device_) {
        Log::Error("No picture to save as " + path + ": the application did not start");
        return false;
    }
    return device_->SaveScreenshot(path);
}

}  // namespace engine
