// Runs the built game as a program, headless, with a data folder of its own: the first run goes
// straight into level 1, and once a level is completed the next run opens on the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/render/Texture.h"
#include "game/app/SecurePrefs.h"
#include "game/app/SecurePrefsSettings.h"
#include "game/level/Global.h"
#include "game/level/Level.h"

namespace {

namespace fs = std::filesystem;
using brimful::SecurePrefs;

class GameRunTest : public ::testing::Test {
protected:
    GameRunTest() {
        dir_ = fs::temp_directory_path() / ("brimful_game_run_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        SecurePrefs::Reset();
    }
    ~GameRunTest() override {
        SecurePrefs::Reset();
        fs::remove_all(dir_);
    }

    // Runs the game headless for frames frames with no display in its environment; the exit status. The
    // developer log it writes to stderr is kept in log_.
    int Run(int frames, const std::string& shot, const std::string& extra = {}) {
        fs::path logFile = dir_ / "stderr.txt";
        std::string line =
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio '" +
            std::string(BRIMFUL_EXE) + "' --headless --frames " + std::to_string(frames) + " --screenshot '" +
            (dir_ / shot).string() + "' --data-dir '" + (dir_ / "data").string() + "' " + extra + " 2> '" +
            logFile.string() + "'";
        int status = std::system(line.c_str());
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        log_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Logged(const std::string& fragment) const { return log_.find(fragment) != std::string::npos; }

    // Opens the save file the run left, lets edit change it, and writes it back when edit is given.
    void OpenSave(const std::function<void()>& edit = {}) {
        brimful::SecurePrefsSettings keys = brimful::SecurePrefsSettings::Load();
        ASSERT_TRUE(SecurePrefs::Init(keys.key, keys.serializeKey));
        ASSERT_TRUE(SecurePrefs::LoadFile(dir_ / "data" / "save.dat"));
        if (edit) {
            edit();
            ASSERT_TRUE(SecurePrefs::SaveFile(dir_ / "data" / "save.dat"));
        }
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(GameRunTest, TheFirstRunOpensLevelOneAndALaterRunTheMenu) {
    ASSERT_EQ(Run(90, "first.png"), 0) << log_;
    EXPECT_TRUE(Logged("Start-up: first run, straight into level 1")) << log_;
    EXPECT_TRUE(Logged("Level 1 of type main built")) << log_;
    // Every template, picture, sound and the colour template the level needs is where the game looks.
    EXPECT_FALSE(Logged("[error]")) << log_;
    auto picture = engine::Texture::Load((dir_ / "first.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);

    // The run ended through a pause, which wrote the save: a starting purse and level 1 selected.
    OpenSave([] {
        EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 100);
        EXPECT_EQ(brimful::Level::SelectedLevel(), 1);
        // As a win would: level 1 completed, level 2 selected.
        brimful::Level::Complete(1, 1.0f, 0.0f);
        brimful::Level::Select(2);
    });
    SecurePrefs::Reset();

    ASSERT_EQ(Run(90, "second.png"), 0) << log_;
    EXPECT_TRUE(Logged("Start-up: main menu at level 2")) << log_;
    EXPECT_FALSE(Logged("built")) << log_;
    OpenSave();
    // No second purse.
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 100);
}

TEST_F(GameRunTest, LevelSelectsTheLevelBeforeStartUp) {
    ASSERT_EQ(Run(60, "shot.png", "--level 3"), 0) << log_;
    EXPECT_TRUE(Logged("Start-up: first run, straight into level 3")) << log_;
    EXPECT_EQ(Run(10, "bad.png", "--level zero"), 2);
    EXPECT_TRUE(Logged("--level needs a level number of 1 or more, not: zero")) << log_;
}

TEST_F(GameRunTest, HeadlessWithoutAFrameLimitIsRefused) {
    fs::path logFile = dir_ / "stderr.txt";
    std::string line = "'" + std::string(BRIMFUL_EXE) + "' --headless 2> '" + logFile.string() + "'";
    int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
