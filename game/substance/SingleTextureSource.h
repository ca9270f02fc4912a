#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/substance/ITextureSource.h"

namespace brimful {

// Holds one texture (and the same as its original) with its pixels per unit.
class SingleTextureSource : public engine::Component, public ITextureSource {
public:
    BRIMFUL_COMPONENT(SingleTextureSource)

    std::shared_ptr<engine::Texture> OriginalTexture;

    std::shared_ptr<engine::Texture> Texture() const override { return texture_; }
    // Stores the texture as both Texture and OriginalTexture.
    void SetTexture(std::shared_ptr<engine::Texture> texture) override {
        texture_ = texture;
        OriginalTexture = std::move(texture);
    }
    int32_t PPU() const override { return ppu_; }
    void SetPPU(int32_t ppu) override { ppu_ = ppu; }
    void SetUpToRenderer(engine::SpriteRenderer&) override {}

private:
    std::shared_ptr<engine::Texture> texture_;
    int32_t ppu_ = 200;
};

}  // namespace brimful
