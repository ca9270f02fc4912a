/*
 * Plays levels through the tool's command line with recording on, feeds the recorded file back as
 * input and checks the verdict: exit status 0 with a match line, 3 with the first frame that
 * differs, or 1 with a reason when the recording is refused. Except in the held-key test, the
 * recording comes from one helper that leaves rec.json in the scratch folder, so it must run
 * before that file is replayed. Altered recordings are made by editing the parsed JSON and writing
 * it under another name, which keeps rec.json as recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tools/level/LevelToolRun.h"

namespace {

namespace fs = std::filesystem;

std::string Level(const std::string& name) {
    return std::string(BRIMFUL_SOURCE_DIR) + "/content/levels/" + name + ".json";
}

// Records a level's guide play and replays it through the tool's command line.
class ReplayTest : public brimful::testing::LevelToolRun {
protected:
    ReplayTest() : LevelToolRun("brimful_replay_") {}

    // Records level_2's guide play until its win; the recording as JSON.
    nlohmann::json Record() {
        const std::string path = (dir / "rec.json").string();
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. If the
        // play fails, its error text is logged here and the parse below then throws on the missing
        // file.
        EXPECT_EQ(
            Run({"play", Level("level_2"), "--guide", "--seconds", "30", "--until-won", "--record", path}), 0)
            << err;
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the path. Writing the same name again replaces the earlier file.
        std::ofstream(path) << text;
        return path.string();
    }

    engine::Log::Capture log_;
};

TEST_F(ReplayTest, ARecordedPlayReplaysToTheSameWorld) {
    nlohmann::json rec = Record();
    // A second of play is 50 frames, so this asks for more than two seconds of it; a match over a
    // handful of frames would prove little.
    ASSERT_GT(rec["frames"].get<int>(), 100);
    ASSERT_FALSE(rec["actions"].empty());
    // The output now holds two lines, the play's JSON report and then the verdict, which is why
    // the parse below takes only the text before the first newline.
    EXPECT_EQ(Run({"play", Level("level_2"), "--input", (dir / "rec.json").string()}), 0) << err;
    EXPECT_NE(
        out.find("replay: the world matches the recording at frame " +
                 std::to_string(rec["frames"].get<int>()) + " (hash " + rec["hash"].get<std::string>() + ")"),
        std::string::npos)
        << out;
    // The play's own report comes first, as for any play.
    EXPECT_EQ(nlohmann::json::parse(out.substr(0, out.find('\n')))["won"], true);
}

TEST_F(ReplayTest, AKeyHeldWhileRecordingIsKeptAndReplayed) {
    // The developer's erase key held along a drag, then a line drawn: both are in the recording.
    const std::string input = Write(
        "keys.json", R"([{"at":1,"drag":[[0,0],[0.5,0.5],[1,1]],"key":"E"},{"at":2,"drag":[[0,2],[1,2]]}])");
    const std::string path = (dir / "rec.json").string();
    ASSERT_EQ(Run({"play", Level("level_3"), "--seconds", "4", "--input", input, "--record", path}), 0)
        << err;
    std::ifstream in(path);
    const nlohmann::json rec = nlohmann::json::parse(in);
    ASSERT_EQ(rec["actions"].size(), 2u);
    EXPECT_EQ(rec["actions"][0]["key"], "E");
    // The three drag points come back as four pointer entries, so a recording is not a plain copy
    // of the input that made it.
    EXPECT_EQ(rec["actions"][0]["pointer"].size(), 4u);
    EXPECT_FALSE(rec["actions"][1].contains("key"));
    EXPECT_EQ(Run({"play", Level("level_3"), "--input", path}), 0) << err;
    EXPECT_NE(out.find("replay: the world matches the recording"), std::string::npos) << out;
}

TEST_F(ReplayTest, AChangedInputNamesTheFirstFrameThatDiffers) {
    nlohmann::json rec = Record();
    // The guide's line, drawn a little lower from its fifth point on.
    nlohmann::json& line = rec["actions"].back();
    // Entries from index 4 on are moved, so the line must be long enough for several of them to
    // change.
    ASSERT_GT(line["pointer"].size(), 6u);
    // A pointer holds one entry per frame from the action's own frame on, so index 4 belongs to
    // four frames later.
    const int changed = line["frame"].get<int>() + 4;
    for (size_t k = 4; k < line["pointer"].size(); ++k)
        line["pointer"][k][1] = line["pointer"][k][1].get<double>() - 30.0;
    // Status 3 sets a replay that ran and diverged apart from status 1, a replay that was refused.
    EXPECT_EQ(Run({"play", Level("level_2"), "--input", Write("changed.json", rec.dump())}), 3) << err;
    // The kept digest at or after the changed frame is the first to differ; the one before still matched.
    const int first = (changed + 9) / 10 * 10;
    EXPECT_NE(out.find("replay: MISMATCH: the world first differs at frame " + std::to_string(first) +
                       " (frames checked every 10; frame " + std::to_string(first - 10) + " still matched)"),
              std::string::npos)
        << out;
}

TEST_F(ReplayTest, BadReplaysAreRefusedWithTheReason) {
    const nlohmann::json rec = Record();
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* reason;
    };
    // Each case spoils one thing in a valid recording, so the reason found must come from that
    // change.
    const std::vector<Case> cases = {
        {"no version", [](nlohmann::json& j) { j.erase("replay"); }, "not a replay: no \"replay\""},
        {"a later version", [](nlohmann::json& j) { j["replay"] = 2; }, "\"replay\" must be 1"},
        {"an unknown key", [](nlohmann::json& j) { j["speed"] = 2; }, "unknown key \"speed\""},
        {"the game's", [](nlohmann::json& j) { j["program"] = "brimful"; },
         "recorded by brimful, not by brimful-level"},
        {"another level", [](nlohmann::json& j) { j["levelHash"] = "0123456789abcdef"; },
         "recorded on another level"},
        {"another frame time", [](nlohmann::json& j) { j["frameSeconds"] = 0.01; }, "another frame time"},
        {"a digest missing", [](nlohmann::json& j) { j["hashes"].erase(0); },
         "\"hashes\" must be a list of one"},
        {"a digest not hex", [](nlohmann::json& j) { j["hashes"][0] = "xyz"; },
         "hash 1 must be 16 hex digits"},
        {"an end altered", [](nlohmann::json& j) { j["parts"]["ink"] = "0000000000000000"; },
         "\"hash\" is not the digest of its \"parts\""},
        {"a pointer of one point", [](nlohmann::json& j) { j["actions"][0]["pointer"].erase(1); },
         "action 1: a \"pointer\" holds the press and the release"},
        {"a pointer at frame 0", [](nlohmann::json& j) { j["actions"][0]["frame"] = 0; },
         "action 1: a \"pointer\" needs a \"frame\""},
        {"negative frames", [](nlohmann::json& j) { j["frames"] = -1; }, "\"frames\" must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next, while the recording
        // itself is made only once.
        nlohmann::json bad = rec;
        c.change(bad);
        const std::string path = Write("bad.json", bad.dump());
        EXPECT_EQ(Run({"play", Level("level_2"), "--input", path}), 1);
        EXPECT_NE(err.find(path + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // A refusal comes before any report, so nothing may reach the normal output.
        EXPECT_TRUE(out.empty()) << out;
    }
    // A replay brings its own seed and length, and plays on its own level only.
    const std::string good = Write("good.json", rec.dump());
    EXPECT_EQ(Run({"play", Level("level_2"), "--input", good, "--seed", "3"}), 1);
    EXPECT_NE(err.find("give neither --seconds nor --seed"), std::string::npos) << err;
    EXPECT_EQ(Run({"play", Level("level_3"), "--input", good}), 1);
    EXPECT_NE(err.find("recorded on another level than"), std::string::npos) << err;
    EXPECT_EQ(Run({"play", Level("level_2"), "--input", Write("half.json", "{\"replay\":1,")}), 1);
    EXPECT_NE(err.find("not JSON"), std::string::npos) << err;
}

}  // namespace
