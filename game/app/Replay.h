#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/InputScript.h"
#include "game/app/WorldDigest.h"

namespace brimful {

// A recorded play: what it needs to run again (the program that played it, the level, the seed, the frame
// time and the picture size the pointer's pixels refer to, the input) and what it came to (the world's
// digest every hashEvery frames and at its last frame), so that playing it again tells whether the world
// came out the same and, if not, from which frame on it differs. Kept as a JSON object:
//   {"replay":1,"program":"brimful-level","level":4,"levelFile":"level_4.txt","levelHash":HEX,
//    "seed":1,"frameSeconds":0.02,"screen":[540,960],"frames":N,"hashEvery":10,"hashes":[HEX,...],
//    "hash":HEX,"parts":{"bodies":HEX,"drops":HEX,"glasses":HEX,"ink":HEX},"actions":[...]}
// where "actions" is an input list (see InputScript) and HEX 16 hex digits. An input file is a list; a
// replay is an object, so either may be given wherever input is read.
struct Replay {
    static constexpr int kVersion = 1;
    // Frames between two kept digests.
    static constexpr int kHashEvery = 10;

    std::string program;
    int64_t level = 1;
    // The level file's name (as information) and its bytes' digest (checked before a replay runs).
    std::string levelFile;
    uint64_t levelHash = 0;
    uint32_t seed = 1;
    double frameSeconds = 0.0;
    int screenWidth = 0;
    int screenHeight = 0;
    // Frames played, counted from the run's first.
    int64_t frames = 0;
    int hashEvery = kHashEvery;
    // The combined digest at frames hashEvery, 2 hashEvery, ... up to frames.
    std::vector<uint64_t> hashes;
    // The digest at the last frame.
    WorldDigest end;
    std::vector<InputScript::Action> actions;

    // Whether text holds an object (a replay) rather than a list (an input file): its first character
    // that is not white space is "{".
    static bool IsReplay(std::string_view text);
    // Reads a replay. False with "<source>: <what is wrong>" in error; out is left unchanged then.
    static bool Parse(std::string_view text, std::string_view source, Replay& out, std::string& error);
    // The replay as JSON text that Parse reads back to the same replay.
    std::string ToJson() const;

    // The digest of a level file's bytes, as levelHash keeps it.
    static uint64_t HashBytes(const std::vector<uint8_t>& bytes);

    // How a play compares with its recording.
    struct Comparison {
        bool same = false;
        // The first frame whose kept digest differs, or -1 (then the end or the length differs).
        int64_t firstFrame = -1;
        // The last kept frame that still matched (0: none).
        int64_t lastSame = 0;
        // One line saying it: "the world matches the recording at frame N (hash H)" or what differs.
        std::string line;
    };
    // Compares a play (played: its frames, hashes and end) with this recording.
    Comparison Compare(const Replay& played) const;
};

}  // namespace brimful
