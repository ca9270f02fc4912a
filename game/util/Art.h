#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace brimful {

// The game's pictures: SVG files in the streaming assets' "Art" folder, rasterised at the size they are
// drawn at and shared through the engine's texture cache.
class Art {
public:
    // The folder of the pictures under the streaming assets.
    static constexpr std::string_view Folder = "Art";
    // Pixels of a picture per world unit, unless a caller asks for another density.
    static constexpr float PixelsPerUnit = 100.0f;

    // The file of a picture; name is given without ".svg".
    static std::string Path(std::string_view name);
    // The picture at w × h pixels, or nullptr when it cannot be read (the cache logs that once).
    static std::shared_ptr<engine::Texture> LoadTexture(std::string_view name, int w, int h);
    // A sprite of the picture sized widthUnits × heightUnits world units at PixelsPerUnit, pivoted in
    // its middle. A picture that cannot be read gives a plain white one of the same size, so whatever
    // shows it stays drawable.
    static std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name, float widthUnits,
                                                      float heightUnits);
    // A sprite of the picture rasterised at pixels × pixels, pivoted at pivot (fractions of its size) and
    // widthUnits world units wide. A picture that cannot be read gives a fully transparent one, so that a
    // missing tool or hand shows nothing rather than a white square.
    static std::shared_ptr<engine::Sprite> LoadSquareSprite(std::string_view name, int pixels,
                                                            engine::Vector2 pivot, float widthUnits);
};

}  // namespace brimful
