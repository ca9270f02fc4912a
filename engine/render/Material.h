#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/BlendMode.h"

namespace engine {

class Texture;

// What a renderer draws with besides its geometry: a main texture (none: plain colour), a colour that
// multiplies everything drawn, and a blend mode. Copies are independent ("a new copy of the material").
class Material {
public:
    Material() = default;
    explicit Material(std::shared_ptr<Texture> texture, Color color = Color::White())
        : mainTexture(std::move(texture)), color(color) {}

    std::string name;
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::White();
    BlendMode blendMode = BlendMode::Alpha;
};

}  // namespace engine
