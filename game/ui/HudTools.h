#pragma once

#include <string>
#include <vector>

namespace brimful {

// What a level offers the player on the gameplay HUD: its ink budget, which of the four built-in tools
// it allows and the names of its placeable objects (one object button each, in this order). The flow
// fills it from the level's metadata.
struct HudTools {
    float ink = 0.0f;
    bool pencil = false;
    bool blob = false;
    bool torch = false;
    bool shovel = false;
    std::vector<std::string> objectNames;
};

}  // namespace brimful
