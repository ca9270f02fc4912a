#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/substance/ITextureGenerator.h"
#include "game/substance/ITextureSource.h"

namespace brimful {

// A texture source that asks its generator for a new texture on every read; setting one does nothing.
class GeneratedTextureSource : public engine::Component, public ITextureSource {
public:
    BRIMFUL_COMPONENT(GeneratedTextureSource)

    // The generator (not owned); without one Texture() is nullptr.
    ITextureGenerator* generator = nullptr;

    std::shared_ptr<engine::Texture> Texture() const override {
        return generator ? generator->GenerateTexture() : nullptr;
    }
    void SetTexture(std::shared_ptr<engine::Texture>) override {}
    int32_t PPU() const override { return ppu_; }
    void SetPPU(int32_t ppu) override { ppu_ = ppu; }
    void SetUpToRenderer(engine::SpriteRenderer&) override {}

private:
    int32_t ppu_ = 200;
};

}  // namespace brimful
