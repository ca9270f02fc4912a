// The engine sample: its scene driven through the host in process (pressing its controls), and the
// built program run headless, the way CI and a developer without a display would, reading back the
// picture it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tools/sample/SampleControls.h"
#include "tools/sample/SampleScene.h"

namespace {

namespace fs = std::filesystem;

using namespace engine;

// A press and release of the primary button at a point of the game picture, as the window would send
// them.
void Click(Application& app, Vector2 screen) {
    Vector2 w = app.ScreenToWindow(screen);
    for (bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        app.HandleEvent(e);
    }
    // The press is seen on one frame, the release (and the click) on the next.
    app.Step();
    app.Step();
}

TEST(SampleTest, ItsControlsAnswerPressesThatCameThroughTheHost) {
    Log::Capture log;
    ApplicationConfig config;
    config.headless = true;
    config.seed = 1;
    Application app(config);
    ASSERT_TRUE(app.Init());
    sample::SampleScene::Register(app.GetEngine());
    ASSERT_TRUE(app.GetEngine().LoadScene(sample::SampleScene::kName));
    ASSERT_TRUE(app.Step());
    Engine& engine = app.GetEngine();
    auto* controls = engine.FindObjectOfType<sample::SampleControls>();
    auto* button = engine.FindObjectOfType<Button>();
    auto* slider = engine.FindObjectOfType<Slider>();
    ASSERT_TRUE(controls && button && slider);
    EXPECT_EQ(controls->Bodies(), 10);
    EXPECT_EQ(engine.FindObjectsOfType<Rigidbody2D>().size(), 10u);

    Click(app, button->gameObject()->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_EQ(controls->Bodies(), 11);
    EXPECT_EQ(engine.FindObjectsOfType<Rigidbody2D>().size(), 11u);

    // The slider's left end: no gravity.
    Rect track = slider->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    Click(app, {track.x + 2, track.center().y});
    EXPECT_NEAR(slider->Value(), 0.0f, 1e-3f);
    EXPECT_NEAR(PhysicsWorld::Get().Gravity().y, 0.0f, 1e-3f);
    bool labelTells = false;
    for (auto* t : engine.FindObjectsOfType<Text>())
        labelTells = labelTells || t->GetText().find("Gravity: 0.0 g") != std::string::npos;
    EXPECT_TRUE(labelTells);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
}

// Runs a shell command with no display and no sound device in its environment; the exit status.
int RunWithoutDisplay(const std::string& command) {
    std::string line =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio " + command;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SampleTest, HeadlessRunWritesFrameNAsAPhoneSizedPicture) {
    fs::path dir = fs::temp_directory_path() / ("brimful_sample_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "frame.png";
    std::string exe = BRIMFUL_SAMPLE_EXE;
    // The environment names drivers that cannot work here: the sample must choose its own.
    ASSERT_EQ(RunWithoutDisplay("'" + exe + "' --headless --frames 30 --screenshot '" + shot.string() + "'"),
              0);

    auto picture = engine::Texture::Load(shot.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    // Something was drawn: many colours, not one cleared plane.
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->Height(); y += 7)
        for (int x = 0; x < picture->Width(); x += 7) {
            auto c = picture->GetPixel(x, y);
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 20u);

    // The same run gives the same picture.
    fs::path again = dir / "again.png";
    ASSERT_EQ(RunWithoutDisplay("'" + exe + "' --headless --frames 30 --screenshot '" + again.string() + "'"),
              0);
    auto second = engine::Texture::Load(again.string());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PixelData(), picture->PixelData());
    fs::remove_all(dir);
}

TEST(SampleTest, HeadlessWithoutAFrameLimitIsRefused) {
    EXPECT_EQ(RunWithoutDisplay("'" + std::string(BRIMFUL_SAMPLE_EXE) + "' --headless 2>/dev/null"), 2);
}

}  // namespace
