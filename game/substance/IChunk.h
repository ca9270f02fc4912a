#pragma once

#include "game/substance/Vector2Int.h"

namespace brimful {

// A piece of a paintable layer.
class IChunk {
public:
    virtual ~IChunk() = default;
    virtual void Init() = 0;
    // The per-frame step.
    virtual void Step() = 0;
    virtual bool IsOccupied(Vector2Int point) = 0;
};

}  // namespace brimful
