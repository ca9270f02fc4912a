#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class Sprite;
}

namespace brimful {

// The outline of a sprite's picture as one closed path in the sprite's local units (around its pivot, as
// a sprite renderer at scale 1 draws it), for colliders that must cover what the player sees.
class SpriteOutline {
public:
    // Pixels at least this opaque (0..1) count as part of the picture.
    static constexpr float AlphaThreshold = 0.25f;

    // The convex hull of the picture's opaque pixels, counter-clockwise. A picture whose pixels cannot be
    // read (a render target) or that has no opaque pixel gives the sprite's rectangle; no sprite gives an
    // empty path.
    static std::vector<engine::Vector2> Hull(const engine::Sprite* sprite);
    // The sprite's rectangle, counter-clockwise from the bottom-left corner.
    static std::vector<engine::Vector2> Rectangle(const engine::Sprite& sprite);
};

}  // namespace brimful
