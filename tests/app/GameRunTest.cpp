// Runs the built game as a program, headless, with a data folder of its own: the first run goes
// straight into level 1, and once a level is completed the next run opens on the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProgram.h"
#include "GameRunFixture.h"
#include "engine/render/Texture.h"
#include "game/app/GuideInput.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/UserData.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

namespace {

namespace fs = std::filesystem;
using brimful::SecurePrefs;

// When the scripted player presses the result screen's Next after winning level 1, and how many frames the
// two-level run lasts.
constexpr double kNextAt = 14.0;
constexpr int kTwoLevelsFrames = 2100;
// When the scripted player presses "no thanks" on the egg that winning level 1 hatches, and how long that
// run lasts.
constexpr double kEggNoThanksAt = 18.0;
constexpr int kEggRunFrames = 1500;

class GameRunTest : public GameRunFixture {
protected:
    GameRunTest() : GameRunFixture("brimful_game_run_") {}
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

// Level 1's guide as the whole input of a run.
std::string Level1GuideAsInput() {
    nlohmann::json input = nlohmann::json::array();
    GameRunFixture::AppendGuideAsInput(1, 0.0, input);
    return input.dump();
}

TEST_F(GameRunTest, AFirstRunPlayedAlongLevelOnesGuideWinsItAndMovesOnToLevelTwo) {
    std::ofstream(dir_ / "guide.json") << Level1GuideAsInput();
    ASSERT_EQ(Run(900, "won.png", "--input '" + (dir_ / "guide.json").string() + "'"), 0) << log_;
    EXPECT_TRUE(Logged("Start-up: first run, straight into level 1")) << log_;
    EXPECT_FALSE(Logged("Input: action")) << log_;
    // The starting purse and the reward of the win; level 1 completed and level 2 selected.
    OpenSave();
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 200);
    EXPECT_EQ(brimful::Level::CompletedLevels(), 1);
    EXPECT_EQ(brimful::Level::SelectedLevel(), 2);
}

TEST_F(GameRunTest, WinningLevelOneThenNextThenLevelTwoPaysBothAndFillsTheEggBarsTwice) {
    // Level 1 is won a few seconds in; its result's buttons are there 2 s + the fades + the timeline
    // later; Next shows an interstitial (it closes by itself after its 3 s) and reloads, and level 2 is
    // played along its guide once the ad is gone.
    nlohmann::json input = nlohmann::json::array();
    AppendGuideAsInput(1, 0.0, input);
    input.push_back({{"at", kNextAt}, {"button", "next"}});
    AppendGuideAsInput(2, kNextAt + 4.5, input);
    std::ofstream(dir_ / "two.json") << input.dump();
    ASSERT_EQ(Run(kTwoLevelsFrames, "two.png", "--input '" + (dir_ / "two.json").string() + "'"), 0) << log_;
    EXPECT_FALSE(Logged("Input: action")) << log_;
    EXPECT_TRUE(Logged("Level 2 of type main built")) << log_;
    EXPECT_TRUE(Logged("TrackLevelComplete level 2")) << log_;
    OpenSave();
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 300);
    EXPECT_EQ(SecurePrefs::GetInt(brimful::Global::UserNormalEggProgress), 2);
    EXPECT_EQ(SecurePrefs::GetInt(brimful::Global::UserGoldenEggProgress), 2);
    EXPECT_EQ(brimful::Level::CompletedLevels(), 2);
    EXPECT_EQ(brimful::Level::SelectedLevel(), 3);
}

TEST_F(GameRunTest, AHintWithNoHintsPlaysAVideoAndTheSkipThatFollowsWinsTheLevel) {
    // Level 2 (no tutorial): the hint's video plays (3 s), the level reloads with its guide and the
    // skip button; the skip's video plays and the level is won.
    std::ofstream(dir_ / "hint.json") << R"([{"at":0.5,"button":"hint"},{"at":6.0,"button":"skip"}])";
    ASSERT_EQ(Run(900, "skip.png", "--level 2 --input '" + (dir_ / "hint.json").string() + "'"), 0) << log_;
    EXPECT_FALSE(Logged("Input: action")) << log_;
    EXPECT_TRUE(Logged("\"placementId\":\"rv_hint_level_button\"")) << log_;
    EXPECT_TRUE(Logged("hint:level002")) << log_;
    EXPECT_TRUE(Logged("\"placementId\":\"rv_skip_level_button\"")) << log_;
    EXPECT_TRUE(Logged("skip_level:level002")) << log_;
    EXPECT_FALSE(Logged("[error]")) << log_;
    OpenSave();
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserHints), 0);
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 200);
    EXPECT_EQ(brimful::Level::CompletedLevels(), 2);
    EXPECT_EQ(brimful::Level::SelectedLevel(), 3);
}

TEST_F(GameRunTest, AGameKilledDuringTheWinLeavesTheSaveWhollyBeforeOrWhollyAfterIt) {
    std::ofstream(dir_ / "guide.json") << Level1GuideAsInput();
    // Killed as the win is reported (between the pay and the save), and a little after it.
    for (int afterMs : {0, 300}) {
        SCOPED_TRACE(afterMs);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        const std::string errFile = (dir_ / "stderr.txt").string();
        testsupport::ChildProgram game({BRIMFUL_EXE, "--headless", "--frames", "100000000", "--data-dir",
                                        (dir_ / "data").string(), "--input", (dir_ / "guide.json").string()},
                                       (dir_ / "stdout.txt").string(), errFile);
        ASSERT_TRUE(game.Started());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (testsupport::ChildProgram::Text(errFile).find("TrackLevelComplete") == std::string::npos &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        game.Signal(SIGKILL);
        game.Wait();
        ASSERT_NE(testsupport::ChildProgram::Text(errFile).find("TrackLevelComplete"), std::string::npos);
        // Killed at once, the run may not have saved anything yet; a little later the win must be saved.
        if (!fs::exists(dir_ / "data" / "save.dat")) {
            EXPECT_EQ(afterMs, 0) << "the win was not saved";
            continue;
        }
        SecurePrefs::Reset();
        OpenSave();
        const bool paid = SecurePrefs::GetLong(brimful::Global::UserCoins) == 200;
        EXPECT_EQ(brimful::Level::CompletedLevels() == 1, paid);
        EXPECT_EQ(brimful::Level::SelectedLevel() == 2, paid);
        EXPECT_EQ(SecurePrefs::GetInt(brimful::Global::UserNormalEggProgress) == 1, paid);
        if (afterMs > 0) {
            EXPECT_TRUE(paid);
        }
        SecurePrefs::Reset();
    }
}

TEST_F(GameRunTest, LevelSelectsTheLevelBeforeStartUp) {
    ASSERT_EQ(Run(60, "shot.png", "--level 3"), 0) << log_;
    EXPECT_TRUE(Logged("Start-up: first run, straight into level 3")) << log_;
    EXPECT_EQ(Run(10, "bad.png", "--level zero"), 2);
    EXPECT_TRUE(Logged("--level needs a level number of 1 or more, not: zero")) << log_;
}

TEST_F(GameRunTest, AnInputFileIsCheckedBeforeStartAndPlayedOnceTheLevelRuns) {
    std::ofstream(dir_ / "bad_input.json") << R"([{"at":0,"button":"brush"}])";
    EXPECT_EQ(Run(10, "bad.png", "--input '" + (dir_ / "bad_input.json").string() + "'"), 2);
    EXPECT_TRUE(Logged("bad_input.json: action 1: unknown button \"brush\"")) << log_;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "save.dat"));
    EXPECT_EQ(Run(10, "missing.png", "--input '" + (dir_ / "missing.json").string() + "'"), 2);
    EXPECT_TRUE(Logged("missing.json: no such file")) << log_;
    // Played once the level runs: the drag is fed and the click finds the HUD's retry button; a button
    // the level does not offer is skipped with a line.
    std::ofstream(dir_ / "input.json")
        << R"([{"at":0,"drag":[[0,0],[1,0]]},{"at":0.1,"button":"retry"},{"at":0.2,"button":"shovel"}])";
    ASSERT_EQ(Run(90, "input.png", "--input '" + (dir_ / "input.json").string() + "'"), 0) << log_;
    EXPECT_FALSE(Logged("Input: action 1")) << log_;
    EXPECT_FALSE(Logged("Input: action 2")) << log_;
    EXPECT_TRUE(Logged("Input: action 3: no button \"shovel\" to click; skipped")) << log_;
}

// Command lines that must not start the game: each ends at once with its status and one clear line.
TEST_F(GameRunTest, CommandLinesThatCannotStartAreRefusedWithOneLine) {
    fs::create_directories(dir_ / "no_assets");
    // Appending keeps GCC 12's -Wrestrict false positive on "literal" + std::string&& away.
    const std::string exe = std::string("'").append(BRIMFUL_EXE).append("'");
    const std::string data = " --data-dir '" + (dir_ / "data").string() + "'";
    struct Case {
        std::string line;
        int status;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {exe + " --headless" + data, 2, "--headless needs --frames N"},
             {exe + " --headless --frames 60 --size 0x0" + data, 2, "Bad value for --size: \"0x0\""},
             {exe + " --headless --frames ten" + data, 2, "Bad value for --frames: \"ten\""},
             {exe + " --headless --frames 60 --assets-dir /nonexistent" + data, 1,
              "No game assets in /nonexistent"},
             {exe + " --headless --frames 60 --assets-dir '" + (dir_ / "no_assets").string() + "'" + data, 1,
              "No game assets in"},
             // No display: SDL would fall back to a window nobody sees.
             {"env -u DISPLAY -u WAYLAND_DISPLAY " + exe + " --frames 60 --silent" + data, 1,
              "No window could be opened: no display was found"},
         }) {
        SCOPED_TRACE(c.line);
        fs::path logFile = dir_ / "stderr.txt";
        int status = std::system((c.line + " 2> '" + logFile.string() + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // That line alone of the game's own log (libraries may add lines of theirs).
        int lines = 0;
        std::istringstream logLines(log);
        for (std::string l; std::getline(logLines, l);)
            lines += l.starts_with("[info] ") || l.starts_with("[warning] ") || l.starts_with("[error] ");
        EXPECT_EQ(lines, 1) << log;
        EXPECT_FALSE(fs::exists(dir_ / "data" / "save.dat"));
    }
}

TEST_F(GameRunTest, HelpPrintsTheUsageAndStartsNothing) {
    fs::path outFile = dir_ / "stdout.txt";
    std::string line = std::string("'").append(BRIMFUL_EXE).append("' --help --data-dir '") +
                       (dir_ / "data").string() + "' > '" + outFile.string() + "'";
    int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::ChildProgram::Text(outFile.string()).rfind("usage: brimful", 0), 0u);
    EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

// Stopped as a user stops a program, in a window or headless, the game ends as if its window were
// closed: the pause writes the save. The status tells the signal.
TEST_F(GameRunTest, CtrlCOrSigtermEndsTheRunCleanly) {
    struct Case {
        int signal;
        std::vector<std::string> mode;
    };
    for (const Case& c : std::vector<Case>{
             {SIGTERM, {"--headless", "--frames", "100000000"}},
             {SIGINT, {"--video-driver", "offscreen", "--silent"}},
         }) {
        SCOPED_TRACE(c.mode[0]);
        fs::remove_all(dir_ / "data");
        std::vector<std::string> args{BRIMFUL_EXE, "--data-dir", (dir_ / "data").string()};
        args.insert(args.end(), c.mode.begin(), c.mode.end());
        const std::string errFile = (dir_ / "stderr.txt").string();
        // The software GL driver behind a window leaks at exit, which a leak-checking build would report
        // as the game's failure: the child is told not to look for leaks (nothing else reads this).
        const bool windowed = c.mode[0] != "--headless";
        if (windowed) ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        testsupport::ChildProgram game(args, (dir_ / "stdout.txt").string(), errFile);
        if (windowed) ::unsetenv("LSAN_OPTIONS");
        ASSERT_TRUE(game.Started());
        ASSERT_TRUE(game.WaitUntilCatching(c.signal));
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), 128 + c.signal);
        const std::string log = testsupport::ChildProgram::Text(errFile);
        EXPECT_NE(log.find(c.signal == SIGINT ? "Stopping on SIGINT" : "Stopping on SIGTERM"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(fs::exists(dir_ / "data" / "save.dat"));
    }
}

// A recorded run replays to the same world from the same start (a fresh save), and a run whose input
// was changed says from which frame on the world differs.
TEST_F(GameRunTest, ARecordedRunReplaysToTheSameWorldAndAChangedOneSaysWhereItParts) {
    std::ofstream(dir_ / "draw.json")
        << R"([{"at":0.3,"button":"pencil"},{"at":1,"drag":[[-2,1],[-1,0.8],[0,0.6],[1,0.4],[2,0.2]]}])";
    const std::string replay = (dir_ / "replay.json").string();
    ASSERT_EQ(Run(300, "rec.png",
                  "--level 2 --input '" + (dir_ / "draw.json").string() + "' --record '" + replay + "'"),
              0)
        << log_;
    auto fresh = [&] {
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
    };
    fresh();
    ASSERT_EQ(Run(300, "again.png", "--input '" + replay + "'"), 0) << log_;
    EXPECT_TRUE(Logged("replay: the world matches the recording at frame 300")) << log_;

    std::ifstream in(replay);
    nlohmann::json changed = nlohmann::json::parse(in);
    nlohmann::json& line = changed["actions"].back();
    ASSERT_GT(line["pointer"].size(), 3u);
    line["pointer"][2][1] = line["pointer"][2][1].get<double>() + 40.0;
    const int first = (line["frame"].get<int>() + 2 + 9) / 10 * 10;
    std::ofstream(dir_ / "changed.json") << changed.dump();
    fresh();
    EXPECT_EQ(Run(300, "changed.png", "--input '" + (dir_ / "changed.json").string() + "'"), 3) << log_;
    EXPECT_TRUE(Logged("replay: MISMATCH: the world first differs at frame " + std::to_string(first)))
        << log_;
    // A replay brings its own level and length.
    fresh();
    EXPECT_EQ(Run(200, "short.png", "--input '" + replay + "'"), 2);
    EXPECT_TRUE(Logged("a replay plays its own length (300 frames)")) << log_;
}

}  // namespace

TEST_F(GameRunTest, AWinThatCompletesTheNormalEggBarHatchesTheEggAndNoThanksGrantsItIntoTheSave) {
    // A save one level short of a normal egg, still on level 1.
    ASSERT_EQ(Run(90, "first.png"), 0) << log_;
    OpenSave([] { SecurePrefs::SetInt(brimful::Global::UserNormalEggProgress, 4); });
    const int64_t hints = SecurePrefs::GetLong(brimful::Global::UserHints);
    SecurePrefs::Reset();
    // Level 1 is won along its guide; the egg hatches after the result's timeline, and "no thanks" on
    // the hatching screen claims it without a video.
    nlohmann::json input = nlohmann::json::array();
    AppendGuideAsInput(1, 0.0, input);
    input.push_back({{"at", kEggNoThanksAt}, {"button", "egg_no_thanks"}});
    // The hatching screen has closed by the time the result's buttons come in.
    input.push_back({{"at", kEggNoThanksAt + 3.0}, {"button", "shop"}});
    std::ofstream(dir_ / "egg.json") << input.dump();
    ASSERT_EQ(Run(kEggRunFrames, "egg.png", "--input '" + (dir_ / "egg.json").string() + "'"), 0) << log_;
    EXPECT_FALSE(Logged("Input: action")) << log_;
    OpenSave();
    // The starting purse, the win's 100 and the first egg's fixed 100 coins and one hint.
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 300);
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserHints), hints + 1);
    EXPECT_EQ(SecurePrefs::GetInt(brimful::Global::UserNormalEggProgress), 0);
    EXPECT_EQ(SecurePrefs::GetInt(brimful::Global::UserClaimNormalEggCount), 1);
    EXPECT_EQ(SecurePrefs::GetString(brimful::UserData::PendingEggsKey), "");
    // And the skin otherwise unlocked by a video is owned.
    int videoSkinsOwned = 0;
    for (const brimful::CosmeticGlass& glass : brimful::Cosmetics::AllGlasses())
        if (glass.GetPrice() < 0 && brimful::Cosmetics::HasItem(brimful::Cosmetics::Type::Glass, glass.Id()))
            ++videoSkinsOwned;
    EXPECT_EQ(videoSkinsOwned, 1);
}
