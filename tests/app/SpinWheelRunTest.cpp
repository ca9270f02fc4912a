// The spin wheel in the built game, headless, with a data folder of its own: after the first win of a
// third level the result screen opens the wheel; a scripted player spins it and accepts, and the save
// holds the prize, also when the game is killed while the wheel turns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProgram.h"
#include "GameRunFixture.h"
#include "game/app/GuideInput.h"
#include "game/economy/Cosmetics.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

namespace {

namespace fs = std::filesystem;
using brimful::SecurePrefs;

// What the wheel's grant line says it gave.
struct Grant {
    int slot = -1;
    int64_t coins = 0;
    int64_t hints = 0;
};

class SpinWheelRunTest : public GameRunFixture {
protected:
    SpinWheelRunTest() : GameRunFixture("brimful_wheel_run_") {}

    std::vector<std::string> Args(const fs::path& input, int frames, const std::string& level = {}) const {
        std::vector<std::string> args{BRIMFUL_EXE,    "--headless",
                                      "--frames",     std::to_string(frames),
                                      "--data-dir",   (dir_ / "data").string(),
                                      "--input",      input.string(),
                                      "--screenshot", (dir_ / "shot.png").string()};
        if (!level.empty()) args.insert(args.end(), {"--level", level});
        return args;
    }
    std::string ErrFile() const { return (dir_ / "stderr.txt").string(); }
    // Runs the game to its end; the exit status. Its log is kept in log_.
    int Run(const std::vector<std::string>& args) {
        testsupport::ChildProgram game(args, (dir_ / "stdout.txt").string(), ErrFile());
        if (!game.Started()) return -1;
        const int status = game.Wait();
        log_ = testsupport::ChildProgram::Text(ErrFile());
        return status;
    }
    // The wheel's grant line in a log, when there is one.
    static std::optional<Grant> GrantIn(const std::string& log) {
        static const std::regex line(R"(Spin wheel: slot (\d) granted: \+(\d+) coins, \+(\d+) hints)");
        std::smatch m;
        if (!std::regex_search(log, m, line)) return std::nullopt;
        return Grant{std::stoi(m[1]), std::stoll(m[2]), std::stoll(m[3])};
    }
};

// Levels 1 to 3 are won along their guides (Next after each of the first two, its interstitial closing by
// itself); the third win is the first of a third level, so its result screen opens the wheel after its
// timeline. The wheel is spun by its video and accepted once the coins have landed.
TEST_F(SpinWheelRunTest, WinningLevelsOneToThreeOpensTheWheelThenTheShopDressesLevelFoursGlass) {
    nlohmann::json input = nlohmann::json::array();
    AppendGuideAsInput(1, 0.0, input);
    input.push_back({{"at", 14.0}, {"button", "next"}});
    AppendGuideAsInput(2, 18.5, input);
    input.push_back({{"at", 34.0}, {"button", "next"}});
    AppendGuideAsInput(3, 38.5, input);
    input.push_back({{"at", 53.0}, {"button", "wheel_spin"}});
    // Taps on the close and the spin button while the wheel is being spun (its turn ends about a minute
    // in): neither closes the wheel nor pays for a second spin, and the accept after the turn still finds
    // the wheel open.
    input.push_back({{"at", 57.0}, {"button", "wheel_close"}});
    input.push_back({{"at", 57.5}, {"button", "wheel_spin"}});
    // An egg prize opens the egg hatching panel over the wheel at rest, closed here once its buttons are
    // in; with a coin prize there is no panel and this press is skipped.
    input.push_back({{"at", 62.5}, {"button", "egg_close"}});
    input.push_back({{"at", 63.0}, {"button", "wheel_close"}});
    // Then the result screen's shop: the 250-coin angel skin bought and worn, the shop closed, and Next
    // on the result screen behind it goes on to level 4, whose glass wears the angel.
    input.push_back({{"at", 64.0}, {"button", "shop"}});
    input.push_back({{"at", 65.5}, {"button", "shop_tile_glass-angel"}});
    input.push_back({{"at", 66.5}, {"button", "shop_close"}});
    input.push_back({{"at", 68.0}, {"button", "next"}});
    std::ofstream(dir_ / "three.json") << input.dump();
    ASSERT_EQ(Run(Args(dir_ / "three.json", 76 * 60)), 0) << log_;
    const std::optional<Grant> grant = GrantIn(log_);
    ASSERT_TRUE(grant) << log_;
    const bool egg = grant->slot == 5 || grant->slot == 7;
    // Nothing else was skipped, and nothing went wrong.
    std::string rest = log_;
    if (!egg) {
        static const std::regex skipped(
            R"(\[error\] Input: action \d+: no button "egg_close" to click; skipped\n)");
        ASSERT_TRUE(std::regex_search(rest, skipped)) << log_;
        rest = std::regex_replace(rest, skipped, "");
    }
    EXPECT_EQ(rest.find("Input: action"), std::string::npos) << log_;
    EXPECT_EQ(rest.find("[error]"), std::string::npos) << log_;
    EXPECT_TRUE(Logged("\"placementId\":\"rv_claim_spin_wheel\"")) << log_;
    EXPECT_FALSE(Logged("rv_double_spin_wheel")) << log_;
    // The taps came while it turned, and the accept after it.
    ASSERT_NE(log_.find("Spin wheel: at rest"), std::string::npos) << log_;
    // Next after the wheel and the shop went on to level 4, whose glass wears the skin bought (told by the
    // glass as it is dressed: the skin and its outline picture).
    const size_t level4 = log_.find("Level 4 of type main built");
    ASSERT_NE(level4, std::string::npos) << log_;
    EXPECT_NE(log_.find("wears glass-angel (angel_ornament_outline)", level4), std::string::npos) << log_;
    EXPECT_EQ(log_.find("wears glass-boy", level4), std::string::npos) << log_;
    OpenSave();
    // The starting purse, three wins and the prize, less the skin.
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 400 + grant->coins - 250);
    EXPECT_TRUE(brimful::Cosmetics::HasItem(brimful::Cosmetics::Type::Glass, "glass-angel"));
    EXPECT_EQ(brimful::Cosmetics::GetUsedGlass().Id(), "glass-angel");
    EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserHints), grant->hints);
    EXPECT_EQ(brimful::Level::CompletedLevels(), 3);
    EXPECT_EQ(brimful::Level::SelectedLevel(), 4);
}

// Level 3 is won by a hint and the skip; the wheel is spun and the game killed as the prize is granted, and
// again a little later while the wheel still turns. The save holds the prize, once.
TEST_F(SpinWheelRunTest, AGameKilledWhileTheWheelTurnsKeepsThePrizeGrantedOnce) {
    std::ofstream(dir_ / "spin.json")
        << R"([{"at":0.5,"button":"hint"},{"at":6.0,"button":"skip"},{"at":19.0,"button":"wheel_spin"}])";
    for (int afterMs : {0, 100}) {
        SCOPED_TRACE(afterMs);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        testsupport::ChildProgram game(Args(dir_ / "spin.json", 100000000, "3"),
                                       (dir_ / "stdout.txt").string(), ErrFile());
        ASSERT_TRUE(game.Started());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!GrantIn(testsupport::ChildProgram::Text(ErrFile())) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        game.Signal(SIGKILL);
        game.Wait();
        log_ = testsupport::ChildProgram::Text(ErrFile());
        const std::optional<Grant> grant = GrantIn(log_);
        ASSERT_TRUE(grant) << log_;
        // Killed before the wheel came to rest.
        EXPECT_EQ(log_.find("Spin wheel: at rest"), std::string::npos) << log_;
        SecurePrefs::Reset();
        OpenSave();
        // The starting purse, the win, and the prize: written before the wheel began to turn.
        EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserCoins), 200 + grant->coins);
        EXPECT_EQ(SecurePrefs::GetLong(brimful::Global::UserHints), grant->hints);
        EXPECT_EQ(brimful::Level::CompletedLevels(), 3);
        SecurePrefs::Reset();
    }
}

}  // namespace
