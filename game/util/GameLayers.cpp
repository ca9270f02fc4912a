/*
 * Gives layer names their slots on demand, keeping no list of its own: the engine's layer table is
 * what makes repeated calls with one name agree.
 */
#include "game/util/GameLayers.h"

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace brimful {

int GameLayers::Named(std::string_view name, const std::function<void(int)>& setUp) {
    int layer = engine::LayerMask::NameToLayer(name);
    // A known name returns without running setUp, so the first caller's settings stand.
    if (layer >= 0) return layer;
    for (int i = FirstGameLayer; i < engine::LayerMask::kCount; ++i) {
        if (!engine::LayerMask::LayerToName(i).empty()) continue;
        engine::LayerMask::Register(i, name);
        if (setUp) setUp(i);
        return i;
    }
    engine::Log::Error("No free physics layer for " + std::string(name));
    return -1;
}

}  // namespace brimful
