#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture;
class Sprite;
}  // namespace engine

namespace sample {

// The sample's pictures: two SVG drawings from its assets folder (rasterised at the size asked, with a
// drawn stand-in when the file cannot be read) and a few textures made pixel by pixel in code.
class SampleArt {
public:
    // A crate and a ball, 64 × 64 pixels, as sprites of one world unit.
    static std::shared_ptr<engine::Sprite> Crate();
    static std::shared_ptr<engine::Sprite> Ball();
    // A 1 × 1 white sprite of one world unit (tinted and scaled into blocks).
    static std::shared_ptr<engine::Sprite> White();
    // A 64 × 64 checkerboard of two colours for the textured mesh.
    static std::shared_ptr<engine::Texture> Checker();
    // A soft round dot for particles.
    static std::shared_ptr<engine::Texture> Dot();

    // Path of a file in the sample's assets folder.
    static std::string AssetPath(const std::string& name);
};

}  // namespace sample
