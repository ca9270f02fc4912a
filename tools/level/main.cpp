#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/level/LevelTool.h"

// brimful-level: compiles level sources into level files, dumps level files back to sources and plays
// levels headless. The developer log goes to stderr, so stdout holds only the command's own output.
int main(int argc, char** argv) {
    engine::Log::SetEcho(true);
    std::vector<std::string> args(argv + 1, argv + argc);
    return brimful::RunLevelTool(args, std::cout, std::cerr);
}
