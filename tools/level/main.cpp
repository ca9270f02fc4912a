#include <iostream>
#include <string>
#include <vector>

#include "tools/level/LevelTool.h"

// brimful-level: compiles level sources into level files and dumps level files back to sources.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return brimful::RunLevelTool(args, std::cout, std::cerr);
}
