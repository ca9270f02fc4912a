#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object: the sprite's pivot at the object's position, one world unit per
// pixelsPerUnit pixels, turned and scaled with the object, tinted by color (and the material's colour).
class SpriteRenderer : public Renderer {
public:
    BRIMFUL_COMPONENT(SpriteRenderer)

    // Simple: the sprite at its own size. Sliced: stretched to `size`, keeping the sprite's border
    // unscaled (nine parts).
    enum class DrawMode { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    // Mirrors the picture about the pivot.
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    // World size in sliced mode.
    Vector2 size{1, 1};

    // The sprite's local bounds (around the pivot), in world units.
    Rect LocalBounds() const;

    void Draw(RenderContext& context) override;
    Rect WorldBounds() const override;
};

}  // namespace engine
