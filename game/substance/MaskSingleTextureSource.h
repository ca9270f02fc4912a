#pragma once

#include "game/substance/SingleTextureSource.h"

namespace brimful {

// A single texture source whose chunk also acts as a sprite mask shaped like its picture.
class MaskSingleTextureSource : public SingleTextureSource {
public:
    BRIMFUL_COMPONENT(MaskSingleTextureSource)

    // Gives the sprite the renderer shows to the sprite mask on the same object (if any).
    void SetUpToRenderer(engine::SpriteRenderer& renderer) override;
};

}  // namespace brimful
