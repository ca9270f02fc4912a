#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimful {

class BasicPaintableLayer;
class SubstanceColliderGenerator;

// Prepares the pixel layers of a block from its source picture: the collider layer, whose chunks keep
// solid runs and colliders, and the sprite layer, whose chunks are drawn.
class PaintableLayerInitializer : public engine::Component {
public:
    BRIMFUL_COMPONENT(PaintableLayerInitializer)

    // The layer whose chunks carry columns and colliders.
    engine::Handle<BasicPaintableLayer> layerCollider;
    // The layer whose chunks are drawn.
    engine::Handle<BasicPaintableLayer> layerSprite;
    // Supplies the source picture.
    engine::Handle<SubstanceColliderGenerator> substanceColliderGenerator;

    // Gives both layers the generator's picture.
    void RegisterTexture();
    // Registers the picture, then initialises each layer and its chunks from the picture's raw pixels
    // (collider layer first). The chunks must exist already (SpawnChunks). Without a picture it warns
    // and changes nothing; a missing layer is skipped with a warning.
    void Initialize();
};

}  // namespace brimful
