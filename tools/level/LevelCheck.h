#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/app/InputScript.h"

namespace brimful {

// brimful-level check: whether each level can be solved by playing its own guide. For every level file
// its metadata's guide is turned into input (GuideInput) and played until the win or MaxSeconds of game
// time; one JSON line per level, {"level":FILE,"won":B,"winAt":S|null,"stars":N,"inkUsed":F} (with
// "error" when the level could not be played), then "N passed, M failed".
class LevelCheck {
public:
    // The longest play of a level, seconds of game time.
    static constexpr double MaxSeconds = 30.0;
    // The frame time the guide's input is spaced for.
    static constexpr double FrameSeconds = 0.02;
    // The qualified name of the metadata component whose data holds the guide.
    static constexpr const char* MetadataComponent = "Brimful.Metadata";

    // One level to play.
    struct Request {
        // The level file.
        std::string file;
        // The input that solves it.
        std::vector<InputScript::Action> actions;
        // Game time after which the level counts as not won.
        double seconds = MaxSeconds;
        // The level's ink budget, from its metadata, for plays that cannot read it themselves.
        float ink = 0.0f;
    };
    // What a play of a level came to.
    struct Outcome {
        bool won = false;
        // Game time of the win.
        std::optional<double> winAt;
        // The star rating of the win (0 when not won).
        int stars = 0;
        float inkUsed = 0.0f;
    };
    // Plays one level: the tool's exit code (0 when it was played, whatever the outcome), with the reason in
    // error otherwise.
    using PlayFn = std::function<int(const Request& request, Outcome& outcome, std::string& error)>;

    // Runs the command on the arguments after "check": FILE or DIR, one or more (a DIR stands for every
    // level_N.txt in it, by level number). Gives 0 when every level was won, 1 when one was not (or could
    // not be played), 2 on bad usage or when a named file or folder cannot be read.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const PlayFn& play = PlayHeadless);

    // Plays through LevelPlay, stopping at the win; the stars are the flow's rating at the win.
    static int PlayHeadless(const Request& request, Outcome& outcome, std::string& error);

    // Fills request's actions and ink from the guide in the metadata of a level file or source (file names
    // it, text is its contents). False with the reason in why (which must be empty on entry).
    static bool GuideRequest(const std::string& file, const std::string& text, Request& request,
                             std::string& why);

    // The data string of the last metadata component among a level file's records, or none. False with the
    // reason in error when the file's records cannot be read.
    static bool FindMetadata(const std::string& bytes, std::optional<std::string>& data, std::string& error);
};

}  // namespace brimful
