/*
 * Hands a generator's source picture to the two layers of a block, then lets each layer set itself
 * up and fill its chunks from the same raw pixels. Initialize checks the picture first and calls
 * RegisterTexture before it touches a layer, so the order is picture, layer, chunks.
 */
#include "game/substance/PaintableLayerInitializer.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/SubstanceColliderGenerator.h"

namespace brimful {

void PaintableLayerInitializer::RegisterTexture() {
    const SubstanceColliderGenerator* generator = substanceColliderGenerator.Get();
    // Without a generator the null picture is still stored in both layers, replacing what they
    // held.
    std::shared_ptr<engine::Texture> picture = generator ? generator->Texture() : nullptr;
    if (BasicPaintableLayer* layer = layerCollider.Get()) layer->OriginalTexture = picture;
    if (BasicPaintableLayer* layer = layerSprite.Get()) layer->OriginalTexture = picture;
}

void PaintableLayerInitializer::Initialize() {
    const SubstanceColliderGenerator* generator = substanceColliderGenerator.Get();
    const std::shared_ptr<engine::Texture> picture = generator ? generator->Texture() : nullptr;
    if (!picture) {
        engine::Log::Warning("PaintableLayerInitializer on " + gameObject()->Name() +
                             ": the block has no picture; its pixel layers stay as they are");
        return;
    }
    // The span owns nothing; the local picture pointer keeps the pixels alive until both layers
    // have read them.
    const std::span<const engine::Color32> raw(picture->Pixels(), picture->PixelData().size());
    RegisterTexture();
    for (auto* handle : {&layerCollider, &layerSprite}) {
        BasicPaintableLayer* layer = handle->Get();
        if (!layer) {
            engine::Log::Warning("PaintableLayerInitializer on " + gameObject()->Name() + ": the " +
                                 (handle == &layerCollider ? "collider" : "sprite") + " layer is missing");
            continue;
        }
        layer->Initialize();
        // An empty chunk list only causes a warning, and InitChunks still runs.
        if (layer->Chunks().empty())
            engine::Log::Warning("PaintableLayerInitializer on " + gameObject()->Name() + ": layer " +
                                 layer->gameObject()->Name() + " has no chunks to initialise");
        layer->InitChunks(raw);
    }
}

}  // namespace brimful
