#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/StopSignals.h"
#include "tools/level/LevelTool.h"

// brimful-level: compiles level sources into level files, dumps level files back to sources and plays
// levels headless, and checks that levels can be solved by their guides. The developer log goes to stderr, so
// stdout holds only the command's own output.
int main(int argc, char** argv) {
    engine::Log::SetEcho(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    // A play may last long: Ctrl-C and SIGTERM end it between frames with a message. Compiles and dumps
    // are short and keep the usual immediate stop.
    if (!args.empty() && (args[0] == "play" || args[0] == "check")) engine::StopSignals::Install();
    return brimful::RunLevelTool(args, std::cout, std::cerr);
}
