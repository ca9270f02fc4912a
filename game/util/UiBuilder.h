#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace brimful {

// Small builders for screens made in code, in canvas units of the 1080 × 1920 reference screen.
class UiBuilder {
public:
    // A rectangle under parent, anchored between anchorMin and anchorMax, placed by its pivot at
    // position from the anchors, sized size beyond the anchors' span.
    static engine::RectTransform* Box(const std::string& name, engine::Transform* parent,
                                      engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // A rectangle anchored at one point of its parent and placed there by its pivot.
    static engine::RectTransform* At(const std::string& name, engine::Transform* parent,
                                     engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                     engine::Vector2 pivot = {0.5f, 0.5f});
    // An image of sprite on rt, taking presses only when raycast is set.
    static engine::Image* AddImage(engine::RectTransform* rt, std::shared_ptr<engine::Sprite> sprite,
                                   bool raycast = false);
    // A picture of the art folder rasterised at w × h pixels, shared by every image that shows it at that
    // size while any does.
    static std::shared_ptr<engine::Sprite> Picture(std::string_view name, int w, int h);
    // A rectangle under parent that covers it exactly.
    static engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
    // A centred, non-clickable label covering parent.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                               float size, engine::Color color);
    // A bold label covering parent whose text may run past its sides; its glyphs stay those of its size
    // at rest, drawn scaled while a screen pops, zooms or turns it.
    static engine::Text* BoldLabel(const std::string& name, engine::Transform* parent,
                                   const std::string& text, float size, engine::Color color);
};

}  // namespace brimful
