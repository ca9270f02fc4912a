#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace brimful {

// Holds a chunk's texture and its pixels per world unit.
class ITextureSource {
public:
    virtual ~ITextureSource() = default;
    virtual std::shared_ptr<engine::Texture> Texture() const = 0;
    virtual void SetTexture(std::shared_ptr<engine::Texture> texture) = 0;
    virtual int32_t PPU() const = 0;
    virtual void SetPPU(int32_t ppu) = 0;
    // Called once the renderer shows the chunk's sprite.
    virtual void SetUpToRenderer(engine::SpriteRenderer& renderer) = 0;
};

}  // namespace brimful
