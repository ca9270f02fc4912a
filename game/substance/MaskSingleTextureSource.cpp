/*
 * Copies the renderer's sprite at the moment of the call, so PaintableChunk::Setup calls it only
 * after assigning the new sprite.
 */
#include "game/substance/MaskSingleTextureSource.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace brimful {

void MaskSingleTextureSource::SetUpToRenderer(engine::SpriteRenderer& renderer) {
    if (auto* mask = GetComponent<engine::SpriteMask>()) mask->sprite = renderer.sprite;
}

}  // namespace brimful
