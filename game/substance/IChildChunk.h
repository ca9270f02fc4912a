#pragma once

#include "game/substance/IChunk.h"

namespace brimful {

// A chunk inside another chunk (no kind of child chunk exists yet).
class IChildChunk : public IChunk {
public:
    virtual IChunk* Parent() const = 0;
    virtual void SetParent(IChunk* parent) = 0;
};

}  // namespace brimful
