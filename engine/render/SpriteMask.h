#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"

namespace engine {

// Limits the renderers that ask for it (maskInteraction VisibleInsideMask) to the area of its sprite,
// for the cameras that see the mask's object (its layer in their culling mask).
//
// The area is approximated by a rectangle: the bounds of the sprite's pixels whose alpha is above
// alphaCutoff, turned into the world with the object and taken as an axis-aligned box on the target.
// A masked renderer is drawn once clipped to each mask seen (so overlapping masks show it twice where
// they overlap). That serves masks that are roughly rectangular, like the inside of a glass; a shaped
// cut-out is beyond SDL's renderer, whose software backend has no stencil and no custom blending.
// VisibleOutsideMask is drawn without masking for the same reason.
class SpriteMask : public Component {
public:
    BRIMFUL_COMPONENT(SpriteMask)

    std::shared_ptr<Sprite> sprite;
    // Pixels at or below this alpha (0..1) are outside the mask.
    float alphaCutoff = 0.2f;

    // The masked area's axis-aligned bounds in world units; empty when there is no sprite or no pixel
    // above the cut-off.
    Rect WorldBounds() const;
    // The opaque part of the sprite's rectangle, in its texture's pixels (bottom-left origin).
    Rect OpaquePixelRect() const;

private:
    mutable const Sprite* cachedSprite_ = nullptr;
    mutable uint64_t cachedVersion_ = 0;
    mutable float cachedCutoff_ = -1.0f;
    mutable Rect cachedOpaque_;
};

}  // namespace engine
