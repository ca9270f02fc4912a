#pragma once

#include "engine/core/Component.h"
#include "game/substance/IChunkCollider.h"

namespace brimful {

// A collider builder that gives its chunk no collider (as a chunk without any builder has none).
class NoChunkCollider : public engine::Component, public IChunkCollider {
public:
    BRIMFUL_COMPONENT(NoChunkCollider)

    void UpdateColliders(const std::vector<Column>&, ITextureSource&) override {}
};

}  // namespace brimful
