/*
 * Drives the application host through its public calls and watches what reaches the engine, the
 * components, the input state and the disk. Hand-built SDL events go straight into HandleEvent,
 * while Step or Run advances the frames. Recorder components append their notifications to one
 * global list, which the fixture empties before a test, so the order of pause, focus and quit can
 * be compared as a whole. The hosts are headless except in the letterbox test, which opens a
 * window on SDL's offscreen driver. Pictures are written to a per-test folder and loaded back.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Kept outside the component so that the order across calls is preserved and can be read without
// the recorder. Tests that build several hosts must clear it themselves between cases.
std::vector<std::string> gCalls;

// Writes down the application notifications it gets, and its frames.
class LifeRecorder : public Component {
public:
    BRIMFUL_COMPONENT(LifeRecorder)
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { gCalls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { gCalls.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { gCalls.push_back("quit"); }
    int updates = 0;
};

// Asks the engine to stop on its nth frame.
class QuitOnFrame : public Component {
public:
    BRIMFUL_COMPONENT(QuitOnFrame)
    explicit QuitOnFrame(int n) : n_(n) {}
    void Update() override {
        // The count goes up before the comparison, so 3 asks for the stop during the third update.
        // Equality makes the request once only, even if further updates came.
        if (++seen_ == n_) Engine::Current().Quit();
    }

private:
    int n_;
    int seen_ = 0;
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
    // SDL_Event is a union, so it is zeroed first. Fields that a test does not set then read as
    // zero instead of stack contents.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event Event(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    // Zero is an ordinary mouse id. SDL marks mouse events that it makes from touches with
    // SDL_TOUCH_MOUSEID instead, and those would be another case.
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// With the default of 0 frames there is no limit to reach, so the tests that use it step by hand.
// The fixed seed keeps random numbers from varying between runs.
ApplicationConfig Headless(int frames = 0) {
    ApplicationConfig c;
    c.headless = true;
    c.frames = frames;
    c.seed = 1234;
    return c;
}

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        gCalls.clear();
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("brimful_app_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same id would make the "file does not
        // exist" checks fail.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Runs after the test body, so an Application local to the body is already gone when its
    // folder is deleted.
    ~ApplicationTest() override { fs::remove_all(dir_); }

    // Starts a headless host with one recorder in the scene.
    LifeRecorder* Start(Application& app) {
        // EXPECT rather than ASSERT, since the fatal GoogleTest macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(app.Init());
        return GameObject::Create("recorder")->AddComponent<LifeRecorder>();
    }

    Log::Capture log_;
    fs::path dir_;
};

// Covers the whole headless path: the configured size reaches Screen, Run counts the frames, and
// the PNG holds what the camera drew. Run is called after Init here, whereas other tests call it
// alone; both ways must work.
TEST_F(ApplicationTest, HeadlessRunStopsAfterItsFramesAndWritesTheLastOne) {
    auto config = Headless(5);
    config.width = 90;
    config.height = 160;
    config.screenshotPath = (dir_ / "frame5.png").string();
    Application app(config);
    LifeRecorder* rec = Start(app);
    // The frames are drawn: a camera's background fills the picture.
    auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
    cam->backgroundColor = Color::FromBytes(200, 40, 90);
    ASSERT_TRUE(app.Device());
    EXPECT_TRUE(app.Device()->IsHeadless());
    EXPECT_EQ(app.Window(), nullptr);
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 160);

    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 5);
    EXPECT_EQ(rec->updates, 5);
    EXPECT_FALSE(app.Running());
    // Every headless frame lasts exactly 1/60 s, so runs repeat.
    EXPECT_NEAR(Time::GameTime(), 5.0 / 60.0, 1e-6);
    // Reaching the frame limit ends the run like a user's quit does: components hear the pause
    // first and then the quit.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"pause", "quit"}));

    auto shot = Texture::Load(config.screenshotPath);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 90);
    EXPECT_EQ(shot->Height(), 160);
    // The centre of the 90x160 picture. The camera's background comes back from the file with the
    // same bytes and full alpha.
    EXPECT_EQ(shot->GetPixel(45, 80), (Color32{200, 40, 90, 255}));
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);
}

TEST_F(ApplicationTest, HeadlessIgnoresTheEnvironmentsVideoDriver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    // Afterwards the pointer serves only to tell "was set" from "was not set".
    std::string saved = old ? old : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    {
        // Run without a call to Init before it, so Run has to start the host itself. The block
        // destroys the host before the variable is put back.
        Application app(Headless(2));
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FrameCount(), 2);
    }
    if (old)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
}

TEST_F(ApplicationTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    auto config = Headless(1);
    config.width = 30;
    config.height = 40;
    // Neither "missing" nor "folder" exists, and saving must not create them. The frame itself
    // runs; only the write fails, which turns the result of Run into 1.
    config.screenshotPath = (dir_ / "missing" / "folder" / "shot.png").string();
    Application app(config);
    EXPECT_EQ(app.Run(), 1);
    EXPECT_GE(log_.Count(Log::Level::Error), 1);
    EXPECT_FALSE(fs::exists(config.screenshotPath));
}

// Two rules sit behind the table. A pause or resume is told only when the combined state changes,
// and a quit is told once, with a pause before it unless the host is already paused.
TEST_F(ApplicationTest, PauseFocusAndQuitReachComponentsInOrder) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<std::string> calls;
        bool running;
    };
    // Being minimised and being in the background count separately. In the "stays paused" row both
    // are set and the restore lifts only the first, so no "resume" follows. The host starts out
    // focused, which is why a gained focus alone gives an empty list.
    const std::vector<Case> cases = {
        {"window closed: pause before quit", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, {"pause", "quit"}, false},
        {"quit event", {Event(SDL_QUIT)}, {"pause", "quit"}, false},
        {"platform terminates", {Event(SDL_APP_TERMINATING)}, {"pause", "quit"}, false},
        {"quit twice acts once", {Event(SDL_QUIT), Event(SDL_QUIT)}, {"pause", "quit"}, false},
        {"quit while minimised pauses only once",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Event(SDL_QUIT)},
         {"pause", "quit"},
         false},
        {"minimise and restore",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause", "resume"},
         true},
        {"background and foreground",
         {Event(SDL_APP_WILLENTERBACKGROUND), Event(SDL_APP_DIDENTERBACKGROUND),
          Event(SDL_APP_WILLENTERFOREGROUND), Event(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "resume"},
         true},
        {"restored while still in the background stays paused",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Event(SDL_APP_WILLENTERBACKGROUND),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"pause"},
         true},
        {"focus lost and gained",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"blur", "focus"},
         true},
        {"focus gained while focused says nothing", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {}, true},
        {"a comeback after quitting changes nothing",
         {Event(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_RESTORED), Event(SDL_APP_DIDENTERFOREGROUND)},
         {"pause", "quit"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the new host is built, so nothing that the previous case recorded can
        // show up in this one.
        gCalls.clear();
        Application app(Headless());
        Start(app);
        ASSERT_TRUE(app.Step());
        for (const auto& e : c.events)
            app.HandleEvent(e);
        // Compared with no Step in between: HandleEvent notifies the components before it returns,
        // not on the next frame.
        EXPECT_EQ(gCalls, c.calls);
        EXPECT_EQ(app.Running(), c.running);
    }
}

TEST_F(ApplicationTest, NoFramesRunWhilePaused) {
    Application app(Headless());
    LifeRecorder* rec = Start(app);
    ASSERT_TRUE(app.Step());
    app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(app.Paused());
    // The result of Step says that the host is still running, not that a frame was run. Both of
    // these calls return true while the update count stays at 1.
    EXPECT_TRUE(app.Step());
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(rec->updates, 1);
    app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(rec->updates, 2);
    // Four steps but two frames, since the paused steps are not counted.
    EXPECT_EQ(app.FrameCount(), 2);
}

TEST_F(ApplicationTest, EngineQuitEndsTheLoopThroughPauseAndKeepsTheLastFrame) {
    auto config = Headless(100);
    config.width = 20;
    config.height = 30;
    config.screenshotPath = (dir_ / "last.png").string();
    Application app(config);
    LifeRecorder* rec = Start(app);
    GameObject::Create("quitter")->AddComponent<QuitOnFrame>(3);
    EXPECT_EQ(app.Run(), 0);
    // The limit is 100, but the quit asked for in the third update ends the loop. That frame still
    // counts for the recorder, and the screenshot is written although the limit was never reached.
    EXPECT_EQ(rec->updates, 3);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"pause", "quit"}));
    EXPECT_TRUE(fs::exists(config.screenshotPath));
}

TEST_F(ApplicationTest, QuittingBeforeAnyFrameWritesNoPicture) {
    auto config = Headless(10);
    config.screenshotPath = (dir_ / "none.png").string();
    Application app(config);
    Start(app);
    // The quit arrives before Run, so the loop has nothing to do. This is a normal end with result
    // 0, and a picture that could not be taken is not treated as an error.
    app.HandleEvent(Event(SDL_QUIT));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 0);
    EXPECT_FALSE(fs::exists(config.screenshotPath));
}

TEST_F(ApplicationTest, PointerAndKeysReachInputInGamePixels) {
    Application app(Headless());
    Start(app);
    // Window points have their origin at the top-left; game pixels at the bottom-left.
    app.HandleEvent(MouseButton(true, 100, 60));
    app.HandleEvent(Key(true, SDLK_b));
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 100.0f);
    // The y axis is flipped within the default height of 960: 960 - 60 = 900. The x of 100 stays
    // as it is.
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 900.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));

    // Losing the focus lets go of what was held.
    app.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(app.Step());
    // No button-up or key-up event was sent. The host has to make the releases itself, otherwise a
    // button let go outside the window would seem held for ever.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::B));
}

TEST_F(ApplicationTest, OnlyTheFirstFingerIsThePointer) {
    Application app(Headless());
    Start(app);
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
    // not in pixels.
    auto finger = [](SDL_EventType type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    app.HandleEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    app.HandleEvent(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
    app.HandleEvent(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 1);
    // Finger 7 at (0.5, 0.25) gives 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720. Had finger 8 taken
    // over, its position would show here.
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 270.0f);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 720.0f);
    app.HandleEvent(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));  // the ignored finger's release is not ours
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The pointer follows the finger id, so only the release of finger 7 ends the press.
    app.HandleEvent(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// A real window on SDL's offscreen driver: no display needed, but the window's events, sizes and the
// accelerated path's picture target are the ones a desktop gives.
TEST_F(ApplicationTest, AWindowKeepsThePhonePictureLetterboxedWhateverItsSize) {
    ApplicationConfig config;
    config.videoDriver = "offscreen";
    config.silent = true;
    // SDL's software renderer on a plain window surface: the same picture target and presenting, without
    // loading a graphics driver that a test machine may lack.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Both hints must be in place before Init, because SDL reads them while it creates the
    // window's renderer and surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Application app(config);
    ASSERT_TRUE(app.Init());
    // Hints are global to the process, so they are reset as soon as the window exists and do not
    // reach the tests that run later.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    ASSERT_NE(app.Window(), nullptr);
    EXPECT_FALSE(app.Device()->IsHeadless());
    GameObject::Create("camera")->AddComponent<Camera>()->backgroundColor = Color::FromBytes(10, 200, 30);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(app.PictureBox(), (Rect{0, 0, 540, 960}));

    struct Case {
        int w, h;
        Rect box;
    };
    // The limiting side fills the window and the other follows the 540:960 shape. For 1000x800 the
    // width is 800 * 540 / 960 = 450 and the left bar (1000 - 450) / 2 = 275. For 700x900 it is
    // 506.25, rounded to 506, with a bar of 97.
    const Case cases[] = {
        {1000, 800, {275, 0, 450, 800}},  // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // tall: bars above and below
        {270, 480, {0, 0, 270, 480}},     // the phone's shape, smaller
        {700, 900, {97, 0, 506, 900}},    // nearly square
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(app.Window(), c.w, c.h);
        // The resize takes effect on the next step, so the boxes and the Screen sizes are read
        // only after it.
        ASSERT_TRUE(app.Step());
        EXPECT_EQ(app.PictureBox(), c.box);
        EXPECT_EQ(app.Device()->PresentBox(), c.box);
        // The game draws at the picture's own size and reads it through Screen.
        EXPECT_EQ(app.Device()->PictureWidth(), static_cast<int>(c.box.width));
        EXPECT_EQ(app.Device()->PictureHeight(), static_cast<int>(c.box.height));
        EXPECT_EQ(Screen::Width(), static_cast<int>(c.box.width));
        EXPECT_EQ(Screen::Height(), static_cast<int>(c.box.height));
        // The top-centre of the picture in the window is the top-centre in game pixels.
        app.HandleEvent(
            MouseButton(true, static_cast<int>(c.box.x + c.box.width / 2), static_cast<int>(c.box.y)));
        app.HandleEvent(
            MouseButton(false, static_cast<int>(c.box.x + c.box.width / 2), static_cast<int>(c.box.y)));
        ASSERT_TRUE(app.Step());
        // At 1000x800 the click lands on window point (500, 0), which is (225, 800) in game
        // pixels. The tolerance of half a pixel allows for mouse events carrying whole numbers.
        EXPECT_NEAR(Input::MousePosition().x, c.box.width / 2, 0.5f);
        EXPECT_NEAR(Input::MousePosition().y, c.box.height, 0.5f);
    }

    // The screenshot is the game picture, not the window with its bars.
    SDL_SetWindowSize(app.Window(), 270, 480);
    ASSERT_TRUE(app.Step());
    std::string path = (dir_ / "window.png").string();
    ASSERT_TRUE(app.SaveScreenshot(path));
    auto shot = Texture::Load(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 270);
    EXPECT_EQ(shot->Height(), 480);
    EXPECT_EQ(shot->GetPixel(10, 10), (Color32{10, 200, 30, 255}));

    // Only the quit below is wanted in the list. The recorder is added after the last frame, so it
    // must be notified without having had a full frame first.
    gCalls.clear();
    GameObject::Create("recorder")->AddComponent<LifeRecorder>();
    SDL_Event quit = Event(SDL_QUIT);
    // Goes through SDL's own queue instead of HandleEvent, which shows that Step fetches the
    // waiting events. Step then returns false because the host has stopped.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"pause", "quit"}));
    EXPECT_EQ(log_.Count(Log::Level::Error), 0);
}

TEST_F(ApplicationTest, F11TogglesFullscreen) {
    Application app(Headless());
    Start(app);
    EXPECT_FALSE(app.Fullscreen());
    app.HandleEvent(Key(true, SDLK_F11));
    // The release must not toggle again, or one press and release would leave the mode unchanged.
    // No Step is needed, and the flag changes even though a headless host has no window.
    app.HandleEvent(Key(false, SDLK_F11));
    EXPECT_TRUE(app.Fullscreen());
    app.HandleEvent(Key(true, SDLK_F11));
    EXPECT_FALSE(app.Fullscreen());
}

}  // namespace
