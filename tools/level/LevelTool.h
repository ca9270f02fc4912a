#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brimful {

// The level tool's commands, as run by brimful-level:
//   compile SRC.json -o OUT   writes one level file
//   compile DIR -o OUTDIR     writes OUTDIR/<name>.txt for every DIR/<name>.json
//   dump FILE                 prints the source form of a level file
//   play FILE [--seconds S] [--seed N] [--strokes FILE | --input FILE] [--screenshot-at SECONDS:PNG]...
//                             plays a level file (or source) headless for S seconds of game time and
//                             prints its outcome as one JSON object (see LevelPlay); strokes or input
//                             (see InputScript) are played by the scripted player
//   check FILE|DIR...         plays each level's guide as input until the win or 30 s; one JSON line
//                             per level and "N passed, M failed" (see LevelCheck); 1 when one is not won
//   --help                    prints this usage on out
// Only the named output files are written: nothing read from a source ever becomes part of a path.
// Gives the process exit code: 0 done; 1 an input is not what it should be (each failure named on err);
// 2 bad usage, which takes in a file named on the command line that is a folder, missing or unreadable,
// a level with no items to play and a play time out of range; 128 + N a play stopped by signal N.
int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brimful
