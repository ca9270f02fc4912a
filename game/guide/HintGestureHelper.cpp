#include "game/guide/HintGestureHelper.h"

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace brimful {

namespace {
// The engine names the slots below this one; the game's own layers come after.
constexpr int kFirstGameLayer = 8;
}  // namespace

int HintGestureHelper::Layer() {
    int layer = engine::LayerMask::NameToLayer(LayerName);
    if (layer >= 0) return layer;
    for (int i = kFirstGameLayer; i < engine::LayerMask::kCount; ++i) {
        if (engine::LayerMask::LayerToName(i).empty()) {
            engine::LayerMask::Register(i, LayerName);
            return i;
        }
    }
    engine::Log::Error("No free physics layer for " + std::string(LayerName));
    return -1;
}

}  // namespace brimful
