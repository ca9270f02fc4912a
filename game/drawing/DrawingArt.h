#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace brimful {

// The pictures of the drawing tools (read from the Art folder of the assets) and the draw layer of lines.
class DrawingArt {
public:
    // The draw layer of drawn lines, their previews and the pencils.
    static constexpr std::string_view SortingLayerName = "Line";
    // Picture names in the Art folder (without ".svg").
    static constexpr std::string_view PencilPicture = "pencil";
    static constexpr std::string_view JellyPicture = "pencil_jelly";
    static constexpr std::string_view HintPencilPicture = "hint_pencil";
    // World size of a pencil picture (square).
    static constexpr float PencilSize = 0.9f;

    // The id of the "Line" draw layer, defining it on top of the order the first time (quietly).
    static int LineSortingLayer();
    // The pencil, the jelly brush and the hint pencil, each with its pivot on the tip, so that the tip
    // sits on the pointer. A picture that cannot be read gives a plain stand-in (the cache logs why).
    static std::shared_ptr<engine::Sprite> PencilSprite();
    static std::shared_ptr<engine::Sprite> JellySprite();
    static std::shared_ptr<engine::Sprite> HintPencilSprite();
};

}  // namespace brimful
