#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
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
    // A rectangle under parent that covers it exactly.
    static engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
    // A centred, non-clickable label covering parent.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                               float size, engine::Color color);
};

}  // namespace brimful
