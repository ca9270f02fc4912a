/*
 * Checks that a replay survives being written to JSON and parsed back, and that comparing a played
 * run with a recording reports where they part. Both tests start from the replay built by
 * Recorded; the comparison test copies it and overwrites the digests, end state and frame count
 * for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Replay.h"

using brimful::Replay;

namespace {

// A recording of 35 frames: digests at frames 10, 20 and 30.
Replay Recorded() {
    Replay r;
    r.program = "brimful-level";
    r.level = 4;
    r.levelFile = "level_4.txt";
    r.levelHash = 0x0123456789abcdefull;
    r.seed = 7;
    r.frameSeconds = 0.02;
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.frames = 35;
    r.hashes = {1, 2, 3};
    r.end = {11, 12, 13, 14};
    // The parse result is checked with EXPECT_TRUE because ASSERT_TRUE needs a function that
    // returns void.
    std::string error;
    EXPECT_TRUE(
        brimful::InputScript::Parse(R"([{"frame":5,"pointer":[[1.5,2],[3,4.25]]}])", "a", r.actions, error));
    return r;
}

TEST(ReplayTest, TextReadsBackToTheSameReplay) {
    const Replay r = Recorded();
    Replay back;
    std::string error;
    // The level hash is above 2^53, so it would lose its low digits if it passed through a double
    // on the way. The frame length is compared exactly too, although 0.02 has no exact binary
    // form.
    ASSERT_TRUE(Replay::Parse(r.ToJson(), "r.json", back, error)) << error;
    EXPECT_EQ(back.program, r.program);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.levelHash, r.levelHash);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.frameSeconds, r.frameSeconds);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.hashes, r.hashes);
    EXPECT_EQ(back.end, r.end);
    ASSERT_EQ(back.actions.size(), 1u);
    EXPECT_EQ(back.actions[0].pointer, r.actions[0].pointer);
    // Leading white space is skipped and an object is taken for a replay; an array, the form the
    // input script in Recorded has, is not.
    EXPECT_TRUE(Replay::IsReplay(" \n{}"));
    EXPECT_FALSE(Replay::IsReplay("[{}]"));
}

TEST(ReplayTest, ComparisonNamesTheFirstKeptFrameThatDiffers) {
    struct Case {
        const char* what;
        std::vector<uint64_t> hashes;
        brimful::WorldDigest end;
        int64_t frames;
        bool same;
        int64_t firstFrame;
        const char* line;
    };
    // A digest at index i stands for frame (i + 1) * 10, so a first difference at index 1 gives
    // frame 20. If the kept digests agree but the end differs, the frame is the last one, 35. A
    // run of another length is not the same, yet has no differing frame and keeps -1.
    const std::vector<Case> cases = {
        {"the same", {1, 2, 3}, {11, 12, 13, 14}, 35, true, -1, "matches the recording at frame 35"},
        {"from frame 20",
         {1, 9, 9},
         {11, 12, 13, 14},
         35,
         false,
         20,
         "first differs at frame 20 (frames checked every 10; frame 10 still matched)"},
        {"from the start", {9, 9, 9}, {11, 12, 13, 14}, 35, false, 10, "no kept frame matched"},
        // Past the last kept digest, the end names the frame and the parts that differ.
        {"only the end", {1, 2, 3}, {11, 99, 13, 98}, 35, false, 35, "differing: drops ink"},
        {"shorter", {1, 2}, {11, 12, 13, 14}, 25, false, -1, "the play ran 25 frames, the recording 35"},
    };
    const Replay recorded = Recorded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay played = recorded;
        played.hashes = c.hashes;
        played.end = c.end;
        played.frames = c.frames;
        const Replay::Comparison cmp = recorded.Compare(played);
        EXPECT_EQ(cmp.same, c.same);
        EXPECT_EQ(cmp.firstFrame, c.firstFrame);
        EXPECT_NE(cmp.line.find(c.line), std::string::npos) << cmp.line;
        // The word MISMATCH must appear in the line exactly when the runs differ.
        EXPECT_EQ(cmp.line.find("MISMATCH") == std::string::npos, c.same) << cmp.line;
    }
}

}  // namespace
