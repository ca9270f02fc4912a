#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace brimful {

// brimful-level soak: a long headless play through a folder's levels, to show that nothing grows with
// time. Each level is played along its own guide (pouring water), as the game plays it (LevelSession):
// a win is followed by the result screen's Next, which moves the flow on to the next level (after the
// last, the first again); every third attempt presses the HUD's retry instead, partway, and the level is
// played again. Each reload goes through the game scene's unload and load, as in the game. Every
// --report-every frames one line tells the frame, the resident memory, the engine's objects, the drops,
// the idle objects of the spawner's pools and the error lines so far; a closing line compares the memory
// after the warm-up (the first tenth of the frames, at least one round of the levels) with the end.
class LevelSoak {
public:
    static constexpr double FrameSeconds = 0.02;

    // Runs the command on the arguments after "soak": DIR [--frames N] [--report-every N]. Gives 0 when
    // no error line was logged, 1 when one was (or a level could not be played), 2 on bad usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // The resident memory of this process, bytes (0 where it cannot be read).
    static int64_t ResidentBytes();
};

}  // namespace brimful
