#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/InputScript.h"

namespace brimful {

// What a headless play runs.
struct PlayOptions {
    // A level file, or a level source (JSON) compiled in memory.
    std::string file;
    // Game time to play, seconds.
    double seconds = 10.0;
    // Seed of the random source.
    uint32_t seed = 1;
    // Strokes drawn by a scripted player (see StrokeScript); empty: nobody draws.
    std::string strokes;
    // An input file played by the scripted player (see InputScript); empty: none. Not with strokes.
    std::string input;
    // Input given in memory, played when neither strokes nor an input file are named.
    std::vector<InputScript::Action> actions;
    // Whether the play ends on the frame the level is won rather than at the end of its time.
    bool untilWon = false;
    // Whether the level's own guide (its metadata's walkthrough, see GuideInput) is the input.
    bool guide = false;
    // Where the play is written as a replay (see Replay); empty: nowhere.
    std::string record;
    // Whether the time or the seed was given on the command line (a replay brings its own).
    bool secondsGiven = false;
    bool seedGiven = false;
    // Pictures to write: (game time in seconds, PNG path), taken on the first frame that ends at or after
    // that time.
    std::vector<std::pair<double, std::string>> screenshots;
};

// The result of a headless play.
struct PlayResult {
    struct GlassState {
        std::string id;
        std::string color;
        float volume = 0.0f;
        bool smiling = false;
    };
    double seconds = 0.0;
    int frames = 0;
    int drops = 0;
    std::vector<GlassState> glasses;
    // The ink the strokes spent, and the lines they drew that are still in the level (zero without strokes).
    float inkUsed = 0.0f;
    int lines = 0;
    // Whether every glass (of at least one) smiled at the end of some frame, and the game time at the end
    // of the first such frame. Not part of the printed object.
    bool won = false;
    std::optional<double> winAt;
    // The star rating at the win (0 when not won), the coins in the wallet at the end, and the level
    // number the file was played as.
    int stars = 0;
    int64_t coins = 0;
    int64_t level = 1;
    // When the input was a replay: whether the world came out as recorded, and the line saying so (see
    // Replay::Compare). Not part of the printed object.
    bool replayed = false;
    bool replayMatched = false;
    std::string replayLine;

    // {"seconds":S,"frames":N,"drops":N,"glasses":[{"id","color","volume","smiling"}...],"inkUsed":F,
    // "lines":N,"won":B,"winAt":S|null,"stars":N,"coins":N,"level":N} on one line.
    std::string ToJson() const;
};

// Plays a level headless as the game plays it, in frames of exactly FrameSeconds of game time: the game
// scene with the main flow, the HUD and the drawing controller (LevelSession), the level's pipes opening
// with the first finished stroke, dig or drop. No window, no sound device, no save file. Strokes or input
// are played by the scripted player (InputPlayer) through the pointer and the HUD's buttons.
class LevelPlay {
public:
    static constexpr double FrameSeconds = 0.02;
    // The program named in the replays the tool records; it replays only those.
    static constexpr const char* ReplayProgram = "brimful-level";
    // The longest play, in seconds of game time (a day).
    static constexpr double MaxSeconds = 86400.0;
    // Size of the pictures written.
    static constexpr int PictureWidth = 540;
    static constexpr int PictureHeight = 960;

    // Plays and fills result. Gives the tool's exit code, with the reason in error when it is not 0: 2 when
    // a file cannot be read, the level has no items or the time is out of range; 1 when a source, the
    // strokes or the input are wrong (a replay of another program or level among them), the level cannot be
    // built, a screenshot or the recording not written; 3 when a replay's world came out different (the
    // result is filled then); 128 + N when signal N stopped the play (see StopSignals), which leaves result
    // unfilled. An input file holding a replay plays its own seed and length.
    //
    // A recording made here replays only here: the game itself plays the level inside its own scenes,
    // at its own frame time.
    static int Run(const PlayOptions& options, PlayResult& result, std::string& error);

    // Reads the arguments after "play": FILE [--seconds S] [--seed N] [--strokes FILE | --input FILE |
    // --guide] [--until-won] [--record FILE] [--screenshot-at SECONDS:PNG]... with S from 0 to MaxSeconds.
    // False with the reason in error on a bad or missing argument.
    static bool ParseArgs(const std::vector<std::string>& args, PlayOptions& options, std::string& error);
};

}  // namespace brimful
