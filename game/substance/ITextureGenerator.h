#pragma once

#include <memory>

namespace engine {
class Texture;
}

namespace brimful {

// Makes a texture on demand (for GeneratedTextureSource).
class ITextureGenerator {
public:
    virtual ~ITextureGenerator() = default;
    virtual std::shared_ptr<engine::Texture> GenerateTexture() = 0;
};

}  // namespace brimful
