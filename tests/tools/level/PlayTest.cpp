#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/app/GuideInput.h"
#include "tools/level/LevelPlay.h"
#include "tools/level/LevelTool.h"
#include "tools/level/LevelToolRun.h"

using namespace brimful;
namespace fs = std::filesystem;

namespace {

std::string Level(const std::string& name) {
    return std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/" + name + ".json";
}

// The metadata data of a level source.
std::string MetadataOf(const std::string& file) {
    std::ifstream in(file);
    const nlohmann::json source = nlohmann::json::parse(in);
    for (const nlohmann::json& item : source["items"])
        if (item["template"] == "Metadata") return item["components"]["Brimful.Metadata"].dump();
    return {};
}

// Plays in process through the tool's command line, with a scratch folder for pictures and bad files.
class PlayTest : public brimful::testing::LevelToolRun {
protected:
    PlayTest() : LevelToolRun("brimful_play_") {}

    // A tap with the level's first tool far to the side, which starts the game (and opens the pipes)
    // without drawing anything that reaches the level.
    std::string StartTap() {
        const fs::path path = dir / "tap.json";
        std::ofstream(path) << R"([{"at":0,"drag":[[-4.0,2.0]]}])";
        return path.string();
    }
    // Plays, started by the tap, and reads the printed object.
    nlohmann::json Play(const std::string& file, double seconds, int seed = 1) {
        int rc = Run({"play", file, "--seconds", std::to_string(seconds), "--seed", std::to_string(seed),
                      "--input", StartTap()});
        EXPECT_EQ(rc, 0) << err;
        nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << out;
        return j;
    }

    // Plays with the level's own guide as input, and reads the printed object.
    nlohmann::json PlayGuided(const std::string& file, double seconds) {
        PlayOptions options;
        options.file = file;
        options.seconds = seconds;
        std::string error;
        EXPECT_TRUE(
            GuideInput::FromMetadata(MetadataOf(file), LevelPlay::FrameSeconds, options.actions, error))
            << error;
        PlayResult result;
        EXPECT_EQ(LevelPlay::Run(options, result, error), 0) << error;
        return nlohmann::json::parse(result.ToJson());
    }

    engine::Log::Capture log_;
};

// A level, played for the time it is given with its guide or with a tap alone, played for the time it is
// given: whether its one glass smiles then.
struct PourCase {
    const char* level;
    bool guided;
    const char* color;
    double seconds;
    bool smiling;
};

// Test output names a case by its level.
void PrintTo(const PourCase& c, std::ostream* os) {
    *os << c.level;
}

class PlayPourTest : public PlayTest, public ::testing::WithParamInterface<PourCase> {};

TEST_P(PlayPourTest, TheGlassSmilesOnlyWhenThePipesGiveItsColour) {
    const PourCase& c = GetParam();
    nlohmann::json j = c.guided ? PlayGuided(Level(c.level), c.seconds) : Play(Level(c.level), c.seconds);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["glasses"].size(), 1u);
    const nlohmann::json& glass = j["glasses"][0];
    EXPECT_EQ(glass["id"], "glass");
    EXPECT_EQ(glass["color"], c.color);
    EXPECT_EQ(glass["smiling"], c.smiling);
    EXPECT_EQ(j["won"], c.smiling);
    if (c.smiling) {
        EXPECT_EQ(glass["volume"], 1.0);
    } else {
        // Water of the wrong colour fills none of its triggers, however much of it there is.
        EXPECT_EQ(glass["volume"], 0.0);
        EXPECT_GT(j["drops"].get<int>(), 30);
    }
}

// Level 4 shields its blue glass from the red pipe; level 5 leads red and blue together into the purple
// glass; level 6 pours blue alone into its green glass until a ramp brings the yellow.
INSTANTIATE_TEST_SUITE_P(Levels, PlayPourTest,
                         ::testing::Values(PourCase{"level_4", true, "Blue", 6.0, true},
                                           PourCase{"level_5", true, "Purple", 6.0, true},
                                           PourCase{"level_6", false, "Green", 15.0, false}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(PlayTest, AScriptedStrokeDrawsTheRampThatLeadsThePourIntoTheGlass) {
    // Started by a tap but with no ramp, the pour misses the glass.
    nlohmann::json alone = Play(Level("level_2"), 8.0);
    ASSERT_EQ(alone["glasses"].size(), 1u);
    EXPECT_EQ(alone["glasses"][0]["smiling"], false);
    std::string strokes = std::string(BRIMFUL_SOURCE_DIR) + "/content/strokes/level_2.json";
    ASSERT_EQ(Run({"play", Level("level_2"), "--seconds", "8", "--strokes", strokes}), 0) << err;
    nlohmann::json drawn = nlohmann::json::parse(out);
    EXPECT_EQ(drawn["glasses"][0]["smiling"], true);
}

TEST_F(PlayTest, AnInputFilePlaysLikeTheStrokesItSpellsOut) {
    std::string strokes = std::string(BRIMFUL_SOURCE_DIR) + "/content/strokes/level_2.json";
    ASSERT_EQ(Run({"play", Level("level_2"), "--seconds", "8", "--strokes", strokes}), 0) << err;
    const std::string drawn = out;
    // The same stroke as clicks and a drag, with a button these plays have not: skipped with an error line.
    std::ifstream in(strokes);
    nlohmann::json stroke = nlohmann::json::parse(in)[0];
    nlohmann::json input = {{{"at", 0}, {"button", "shovel"}},
                            {{"at", 0}, {"button", "pencil"}},
                            {{"at", 0}, {"drag", stroke["points"]}}};
    std::ofstream(dir / "input.json") << input.dump();
    ASSERT_EQ(Run({"play", Level("level_2"), "--seconds", "8", "--input", (dir / "input.json").string()}), 0)
        << err;
    EXPECT_EQ(out, drawn);
    EXPECT_TRUE(log_.Contains("action 1: no button \"shovel\" to click; skipped"));
}

TEST_F(PlayTest, TheOutcomeIsOneJsonLineWithItsKeysInOrder) {
    ASSERT_EQ(Run({"play", Level("level_2"), "--seconds", "1", "--input", StartTap()}), 0) << err;
    // One line, the keys in this order.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1);
    EXPECT_EQ(out.rfind("{\"seconds\":1.0,\"frames\":50,\"drops\":", 0), 0u) << out;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(out);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"seconds", "frames", "drops", "glasses", "inkUsed", "lines",
                                              "won", "winAt", "stars", "coins", "level"}));
    std::vector<std::string> glassKeys;
    for (auto& [k, v] : j["glasses"][0].items())
        glassKeys.push_back(k);
    EXPECT_EQ(glassKeys, (std::vector<std::string>{"id", "color", "volume", "smiling"}));
    // The pipe opens with the tap and pours one drop each 0.05 s from then on.
    EXPECT_GE(j["drops"].get<int>(), 10);
    EXPECT_LE(j["drops"].get<int>(), 20);
}

TEST_F(PlayTest, APlayRepeatsExactlyAndTheCompiledFilePlaysLikeItsSource) {
    nlohmann::json a = Play(Level("level_5"), 3.0, 7);
    nlohmann::json b = Play(Level("level_5"), 3.0, 7);
    EXPECT_EQ(a, b);
    // The same level as a level file.
    fs::path compiled = dir / "level_5.txt";
    ASSERT_EQ(Run({"compile", Level("level_5"), "-o", compiled.string()}), 0) << err;
    EXPECT_EQ(Play(compiled.string(), 3.0, 7), a);
}

TEST_F(PlayTest, ScreenshotsArePicturesOfThePlayAtTheirTimes) {
    fs::path early = dir / "early.png", late = dir / "late.png";
    ASSERT_EQ(Run({"play", Level("level_2"), "--seconds", "2", "--input", StartTap(), "--screenshot-at",
                   "0.5:" + early.string(), "--screenshot-at", "2:" + late.string()}),
              0)
        << err;
    for (const fs::path& p : {early, late}) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 24u) << p;
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Width and height in the header, big-endian.
        auto be = [&](size_t at) {
            return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
        };
        EXPECT_EQ(be(16), uint32_t(LevelPlay::PictureWidth));
        EXPECT_EQ(be(20), uint32_t(LevelPlay::PictureHeight));
    }
    EXPECT_NE(fs::file_size(early), fs::file_size(late));  // water has been poured in between
}

TEST_F(PlayTest, BadArgumentsAndFilesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* reason;
    };
    std::ofstream(dir / "broken.json") << "{\"items\": [{\"template\": 3}]}";
    std::ofstream(dir / "short.txt") << "\x05Gla";
    std::ofstream(dir / "empty.txt") << "";
    std::ofstream(dir / "itemless.json") << "{\"items\": []}";
    std::ofstream(dir / "bad_strokes.json") << "[{\"tool\": \"brush\"}]";
    std::ofstream(dir / "bad_input.json") << "[{\"at\": 0, \"button\": \"brush\"}]";
    const Case cases[] = {
        {{"play"}, 2, "play needs a level file"},
        {{"play", Level("level_2"), "--seconds"}, 2, "--seconds needs a value"},
        {{"play", Level("level_2"), "--seconds", "-1"}, 2, "--seconds needs a number"},
        {{"play", Level("level_2"), "--seconds", "nan"}, 2, "--seconds needs a number"},
        {{"play", Level("level_2"), "--seconds", "inf"}, 2, "--seconds needs a number"},
        // Past a day the frame count would overflow.
        {{"play", Level("level_2"), "--seconds", "5e7"}, 2, "from 0 to 86400 (a day), not: 5e7"},
        {{"play", Level("level_2"), "--seconds", "86400.01"}, 2, "from 0 to 86400"},
        {{"play", Level("level_2"), "--seed", "x"}, 2, "--seed needs a whole number"},
        {{"play", Level("level_2"), "--screenshot-at", "1"}, 2, "--screenshot-at needs SECONDS:PNG"},
        {{"play", Level("level_2"), "--seconds", "1", "--screenshot-at", "2:a.png"}, 2, "after the end"},
        {{"play", Level("level_2"), "--frames", "3"}, 2, "unexpected argument: --frames"},
        {{"play", (dir / "missing.txt").string()}, 2, "missing.txt: no such file"},
        {{"play", dir.string()}, 2, ": is a folder, not a file"},
        {{"play", Level("level_2"), "--strokes", (dir / "missing.json").string()},
         2,
         "missing.json: no such file"},
        {{"play", Level("level_2"), "--strokes", dir.string()}, 2, ": is a folder, not a file"},
        {{"play", Level("level_2"), "--strokes", (dir / "bad_strokes.json").string()}, 1, "bad_strokes.json"},
        {{"play", Level("level_2"), "--input", (dir / "missing.json").string()},
         2,
         "missing.json: no such file"},
        {{"play", Level("level_2"), "--input", (dir / "bad_input.json").string()},
         1,
         "bad_input.json: action 1: unknown button"},
        {{"play", Level("level_2"), "--input", "a.json", "--strokes", "b.json"},
         2,
         "cannot be played together"},
        // Nothing to play is no play: a level without items is no level.
        {{"play", (dir / "empty.txt").string()}, 2, "empty.txt: the level has no items to play"},
        {{"play", (dir / "itemless.json").string()}, 2, "itemless.json: the level has no items to play"},
        {{"play", (dir / "broken.json").string()}, 1, "broken.json"},
        {{"play", (dir / "short.txt").string()}, 1, "the level could not be built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[c.args.size() - 1] : "play");
        EXPECT_EQ(Run(c.args), c.rc);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(out.empty());
    }
    // A day itself is allowed.
    PlayOptions day;
    std::string error;
    EXPECT_TRUE(LevelPlay::ParseArgs({"level.txt", "--seconds", "86400"}, day, error)) << error;
    EXPECT_EQ(day.seconds, LevelPlay::MaxSeconds);
}

}  // namespace
