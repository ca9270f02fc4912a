#pragma once

#include <vector>

#include "game/substance/CollidableChunk.h"
#include "game/substance/IChildChunk.h"

namespace brimful {

// A collidable chunk that may hold child chunks, whose occupied points count as its own. No kind of child
// chunk exists, so the list stays empty.
class ComplexChunk : public CollidableChunk {
public:
    BRIMFUL_COMPONENT(ComplexChunk)

    // Not owned.
    std::vector<IChildChunk*> ChildChunks;

    void Init() override {
        CollidableChunk::Init();
        ChildChunks.clear();
    }
    using CollidableChunk::Init;
    bool IsOccupiedAt(Vector2Int at) override {
        if (CollidableChunk::IsOccupiedAt(at)) return true;
        for (IChildChunk* child : ChildChunks)
            if (child && child->IsOccupied(at)) return true;
        return false;
    }
};

}  // namespace brimful
