#include "game/substance/PaintableLayerInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace brimful {

void PaintableLayerInitializer::Initialize() {
    engine::Log::Warning("PaintableLayerInitializer on " + gameObject()->Name() +
                         ": the pixel layers are not available yet; nothing was initialised");
}

}  // namespace brimful
