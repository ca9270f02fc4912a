#pragma once

#include <functional>
#include <string_view>

namespace brimful {

// The physics and draw layers the game names for itself, in the slots the engine leaves free.
class GameLayers {
public:
    // The engine names the slots below this one; the game's own layers come after.
    static constexpr int FirstGameLayer = 8;

    // The slot of the layer called name, naming the first free game slot after it the first time and then
    // calling setUp with its index (to set its collisions, say). −1 with an error line when no slot is free.
    static int Named(std::string_view name, const std::function<void(int)>& setUp = {});
};

}  // namespace brimful
