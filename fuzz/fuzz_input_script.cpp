// A scripted player's input file (--input), as the game and the level tool read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "game/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzworld::QuietLog(), true);
    (void)quiet;
    std::vector<brimful::InputScript::Action> actions;
    std::string error;
    brimful::InputScript::Parse(fuzzworld::AsText(data, size), "input.json", actions, error);
    for (const auto& action : actions)
        if (action.IsClick()) brimful::InputScript::ToolOf(action.button);
    return 0;
}
