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

    // {"seconds":S,"frames":N,"drops":N,"glasses":[{"id","color","volume","smiling"}...],"inkUsed":F,
    // "lines":N} on one line.
    std::string ToJson() const;
};

// Plays a level headless in a game scene of its own, in frames of exactly FrameSeconds of game time: the
// level's items from their templates, the default spawner with the level's pools, every glass woken and
// every pipe opened as play starts, props released two frames after the level is ready. No window, no
// sound device. Strokes or input are played by the scripted player (InputPlayer) through the pointer,
// read by the play's own tool input (PlayTools: the pencil and blob buttons and line drawing).
class LevelPlay {
public:
    static constexpr double FrameSeconds = 0.02;
    // The longest play, in seconds of game time (a day).
    static constexpr double MaxSeconds = 86400.0;
    // Size of the pictures written.
    static constexpr int PictureWidth = 540;
    static constexpr int PictureHeight = 960;

    // Plays and fills result. Gives the tool's exit code, with the reason in error when it is not 0: 2 when
    // a file cannot be read, the level has no items or the time is out of range; 1 when a source, the
    // strokes or the input are wrong, the level cannot be built or a screenshot not written; 128 + N when
    // signal N stopped the play (see StopSignals), which leaves result unfilled.
    static int Run(const PlayOptions& options, PlayResult& result, std::string& error);

    // Reads the arguments after "play": FILE [--seconds S] [--seed N] [--strokes FILE | --input FILE]
    // [--screenshot-at SECONDS:PNG]... with S from 0 to MaxSeconds.
    // False with the reason in error on a bad or missing argument.
    static bool ParseArgs(const std::vector<std::string>& args, PlayOptions& options, std::string& error);
};

}  // namespace brimful
