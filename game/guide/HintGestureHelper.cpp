/*
 * Looks up the layer slot of the guide's gesture targets by its name.
 */
#include "game/guide/HintGestureHelper.h"

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "game/util/GameLayers.h"

namespace brimful {

int HintGestureHelper::Layer() {
    return GameLayers::Named(LayerName);
}

}  // namespace brimful
