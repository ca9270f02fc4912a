#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tools/level/LevelCheck.h"
#include "tools/level/LevelToolRun.h"

using namespace brimful;
namespace fs = std::filesystem;

namespace {

std::string Level(const std::string& name) {
    return std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/" + name + ".json";
}

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The lines a check printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CheckTest : public brimful::testing::LevelToolRun {
protected:
    CheckTest() : LevelToolRun("brimful_check_") {}

    // A level's source with its metadata item's data replaced by this (the metadata item is the last item
    // of every shipped level).
    std::string WithMetadata(const std::string& level, const nlohmann::json& metadata,
                             const std::string& name) {
        nlohmann::json source = ReadJson(Level(level));
        EXPECT_EQ(source["items"].back()["template"], "Metadata");
        source["items"].back()["components"][LevelCheck::MetadataComponent] = metadata;
        fs::path path = dir / (name + ".json");
        std::ofstream(path) << source.dump();
        return path.string();
    }
    // The level without its metadata item, in the scratch folder.
    std::string WithoutMetadata(const std::string& level, const std::string& name) {
        nlohmann::json source = ReadJson(Level(level));
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& item : source["items"])
            if (item["template"] != "Metadata") kept.push_back(item);
        source["items"] = kept;
        fs::path path = dir / (name + ".json");
        std::ofstream(path) << source.dump();
        return path.string();
    }
    // The same as a compiled level file in the scratch folder.
    std::string Compiled(const std::string& source, const std::string& name) {
        fs::path out = dir / name;
        EXPECT_EQ(Run({"compile", source, "-o", out.string()}), 0) << err;
        return out.string();
    }

    engine::Log::Capture log_;
};

// Whether the shipped level offers the pencil, the jelly, the torch or the shovel.
bool OffersABuiltInTool(int level) {
    nlohmann::json source = ReadJson(std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/level_" +
                                     std::to_string(level) + ".json");
    for (const auto& item : source["items"])
        if (item["template"] == "Metadata") {
            const auto& m = item["components"]["Brimful.Metadata"];
            for (const char* tool : {"pencil", "blob", "torch", "shovel"})
                if (m.value(tool, false)) return true;
        }
    return false;
}

// The ramp of level 2 as a line hint: the stroke's points, around their middle, turned by -15 degrees.
nlohmann::json RampGuide() {
    nlohmann::json stroke = ReadJson(std::string(BRIMFUL_SOURCE_DIR) + "/content/strokes/level_2.json");
    nlohmann::json points = nlohmann::json::array();
    const double cx = -0.8, cy = -0.19;
    const double a = 15.0 * 3.14159265358979 / 180.0;
    for (const auto& p : stroke[0]["points"]) {
        // Into the frame of a line at the middle turned by -15 degrees: undo the turn.
        const double x = p[0].get<double>() - cx, y = p[1].get<double>() - cy;
        points.push_back(
            {{"x", x * std::cos(a) - y * std::sin(a)}, {"y", x * std::sin(a) + y * std::cos(a)}});
    }
    nlohmann::json hint = {
        {"position", {{"x", cx}, {"y", cy}, {"z", 0}}}, {"rotation", -15.0}, {"points", points}};
    return {{"type", 3}, {"guideHint", hint}};
}

TEST_F(CheckTest, ALevelItsGuideSolvesIsWonWithItsStarsAndInk) {
    nlohmann::json metadata = {{"ink", 10.0}, {"guides", {RampGuide()}}, {"pencil", true}};
    std::string level = Compiled(WithMetadata("level_2", metadata, "ramp"), "level_2.txt");
    ASSERT_EQ(Run({"check", level}), 0) << err;
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "won", "winAt", "stars", "inkUsed"}));
    EXPECT_EQ(j["level"], level);
    EXPECT_TRUE(j["won"].get<bool>()) << lines[0];
    EXPECT_GT(j["winAt"].get<double>(), 1.0);
    EXPECT_LT(j["winAt"].get<double>(), LevelCheck::MaxSeconds);
    // About 4 of 10 ink spent: 0.6 left is two stars.
    EXPECT_NEAR(j["inkUsed"].get<double>(), 4.0312, 2e-3);
    EXPECT_EQ(j["stars"], 2);
    EXPECT_EQ(lines[1], "1 passed, 0 failed");
}

TEST_F(CheckTest, ALevelNotWonInTimeOrWithoutMetadataFails) {
    // Level 6 guided by a tap alone pours only blue into its green glass; the bare level 2 has no metadata
    // item.
    nlohmann::json tap = {
        {"type", 3},
        {"guideHint", {{"position", {{"x", 0}, {"y", 0}}}, {"points", {{{"x", -4.0}, {"y", 2.0}}}}}}};
    std::string wrong = WithMetadata("level_6", {{"ink", 5.0}, {"guides", {tap}}}, "wrong");
    EXPECT_EQ(Run({"check", wrong, WithoutMetadata("level_2", "bare")}), 1);
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    nlohmann::json lost = nlohmann::json::parse(lines[0]);
    EXPECT_FALSE(lost["won"].get<bool>());
    EXPECT_TRUE(lost["winAt"].is_null());
    EXPECT_EQ(lost["stars"], 0);
    EXPECT_FALSE(lost.contains("error"));
    nlohmann::json bare = nlohmann::json::parse(lines[1]);
    EXPECT_FALSE(bare["won"].get<bool>());
    EXPECT_NE(bare["error"].get<std::string>().find("no metadata item"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "0 passed, 2 failed");
}

TEST_F(CheckTest, AFolderIsItsLevelFilesByNumberAndEachIsPlayedWithItsGuide) {
    const std::string source =
        WithMetadata("level_2", {{"ink", 5.0}, {"guides", {{{"type", 1}, {"guideButtonType", 3}}}}}, "blue");
    fs::create_directories(dir / "levels");
    for (const char* name : {"level_10.txt", "level_2.txt", "level_x.txt"})
        Compiled(source, std::string("levels/") + name);
    std::ofstream(dir / "levels" / "notes.txt") << "not a level";
    std::vector<std::string> played;
    std::vector<std::string> buttons;
    auto fake = [&](const LevelCheck::Request& r, LevelCheck::Outcome& o, std::string&) {
        played.push_back(fs::path(r.file).filename().string());
        for (const auto& a : r.actions)
            buttons.push_back(a.button);
        EXPECT_FLOAT_EQ(r.ink, 5.0f);
        EXPECT_DOUBLE_EQ(r.seconds, LevelCheck::MaxSeconds);
        o.won = played.size() != 2;
        o.winAt = 1.5;
        o.stars = 3;
        return 0;
    };
    std::ostringstream o, e;
    EXPECT_EQ(LevelCheck::Run({(dir / "levels").string()}, o, e, fake), 1);
    EXPECT_EQ(played, (std::vector<std::string>{"level_2.txt", "level_10.txt", "level_x.txt"}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"torch", "torch", "torch"}));
    std::vector<std::string> lines = Lines(o.str());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["winAt"], 1.5);
    EXPECT_EQ(lines[3], "2 passed, 1 failed");
}

TEST_F(CheckTest, BadArgumentsAndUnreadableInputAreRefusedBeforeAnyPlay) {
    fs::create_directories(dir / "empty");
    std::ofstream(dir / "bad_guide.json")
        << R"({"items":[{"template":"Glass","components":{"Brimful.Metadata":{"guides":[{"type":7}]}}}]})";
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* reason;
    };
    const Case cases[] = {
        {{"check"}, 2, "check needs a level file or folder"},
        {{"check", "--seconds", "3"}, 2, "unexpected argument: --seconds"},
        {{"check", Level("level_2"), (dir / "missing.txt").string()}, 2, "missing.txt: no such file"},
        {{"check", (dir / "empty").string()}, 2, "no level_*.txt files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(Run(c.args), c.rc);
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << out;
    }
    // A guide that is not one fails its level, named, without a play.
    EXPECT_EQ(Run({"check", (dir / "bad_guide.json").string()}), 1);
    EXPECT_NE(out.find("guide step 1: \\\"type\\\""), std::string::npos) << out;
    EXPECT_NE(err.find("bad_guide.json: guide step 1"), std::string::npos) << err;
}

// The shipped chapter, as the build compiled it: every level is won by its own guide, and none by a tap
// far from everything, which only starts the game and opens the pipes.
TEST_F(CheckTest, EveryShippedLevelIsWonByItsGuideAndByNoTapAlone) {
    const int count = ReadJson(std::string(BRIMFUL_SOURCE_DIR) + "/content/chapters/main.json")["levelCount"];
    ASSERT_GE(count, 10);
    const fs::path shipped = BRIMFUL_SHIPPED_LEVELS;
    ASSERT_EQ(Run({"check", shipped.string()}), 0) << out << err;
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), size_t(count) + 1) << out;
    for (int n = 1; n <= count; ++n) {
        nlohmann::json j = nlohmann::json::parse(lines[size_t(n - 1)]);
        EXPECT_EQ(j["level"], (shipped / ("level_" + std::to_string(n) + ".txt")).string());
        EXPECT_TRUE(j["won"].get<bool>()) << lines[size_t(n - 1)];
        EXPECT_GE(j["stars"].get<int>(), 2) << lines[size_t(n - 1)];
    }
    EXPECT_EQ(lines.back(), std::to_string(count) + " passed, 0 failed");

    const fs::path tap = dir / "tap.json";
    std::ofstream(tap) << R"([{"at":0,"drag":[[-4.0,2.0]]}])";
    for (int n = 1; n <= count; ++n) {
        const std::string level = (shipped / ("level_" + std::to_string(n) + ".txt")).string();
        SCOPED_TRACE(level);
        ASSERT_EQ(Run({"play", level, "--seconds", "20", "--input", tap.string()}), 0) << err;
        nlohmann::json j = nlohmann::json::parse(out);
        EXPECT_FALSE(j["won"].get<bool>()) << out;
        // The tap started the game with the level's first tool and the pipes poured; a level whose only
        // tools are objects to place cannot be started by a tap.
        if (OffersABuiltInTool(n)) {
            EXPECT_GT(j["drops"].get<int>(), 0) << out;
        }
    }
}

}  // namespace
