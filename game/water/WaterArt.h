#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace brimful {

// Plain pictures the water items draw with, made in memory, and the draw layer of the water.
class WaterArt {
public:
    // The draw layer of the water picture and of the glasses over it.
    static constexpr std::string_view SortingLayerName = "Water";
    // The id of the "Water" draw layer, defining it on top of the order the first time (quietly).
    static int WaterSortingLayer();
    // A soft white disc one drop across (0.16 world units).
    static std::shared_ptr<engine::Sprite> DropSprite();
    // A white square of one world unit (masks, markers; scaled by their objects).
    static std::shared_ptr<engine::Sprite> WhiteSquare();
};

}  // namespace brimful
