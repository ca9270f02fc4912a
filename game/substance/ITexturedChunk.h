#pragma once

#include <cstdint>

#include "game/substance/IChunk.h"

namespace brimful {

class ITextureSource;

// A chunk drawn from a texture of its own.
class ITexturedChunk : public IChunk {
public:
    virtual int32_t GetSortingLayerID() const = 0;
    virtual void SetSortingLayerID(int32_t id) = 0;
    virtual ITextureSource* TextureSource() const = 0;
};

}  // namespace brimful
