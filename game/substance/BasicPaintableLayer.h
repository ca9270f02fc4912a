#pragma once

#include "game/substance/PaintableChunk.h"
#include "game/substance/PaintableLayer.h"

namespace brimful {

// The concrete paintable layer over PaintableChunk (or any subclass the chunk template carries).
class BasicPaintableLayer : public PaintableLayer<PaintableChunk> {
public:
    BRIMFUL_COMPONENT(BasicPaintableLayer)
};

}  // namespace brimful
