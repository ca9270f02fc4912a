#pragma once

#include <vector>

#include "game/substance/Column.h"

namespace brimful {

class ITextureSource;

// Builds a chunk's colliders from its solid runs, whenever they changed.
class IChunkCollider {
public:
    virtual ~IChunkCollider() = default;
    // pixelData holds one column per pixel column of the chunk texture; textureSource gives its size and
    // pixels per unit.
    virtual void UpdateColliders(const std::vector<Column>& pixelData, ITextureSource& textureSource) = 0;
    // Whether the colliders follow from nothing but whether every pixel of the chunk is solid, so that a
    // chunk already known to have a hole need not refresh them after losing more rows.
    virtual bool FollowsFullSolidityOnly() const { return false; }
};

}  // namespace brimful
