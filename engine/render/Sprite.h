#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// Pixels at the edges of a sprite that sliced drawing keeps unscaled.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// A picture cut from a texture: the rectangle of texture pixels it uses (origin at the texture's
// bottom-left), the pivot (0..1 across that rectangle; the point placed at the object's position), the
// pixels per world unit, and a border (left, bottom, right, top pixels) that sliced drawing keeps unscaled.
class Sprite {
public:
    using Border = SpriteBorder;

    // A sprite of a texture's rectangle. A null texture gives nullptr; the rectangle is clamped to the
    // texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Border border = {});
    // A sprite of the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Border& border() const { return border_; }
    // Size in world units (rectangle ÷ pixels per unit).
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local bounds around the pivot, in world units.
    Rect bounds() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    Border border_;
};

}  // namespace engine
