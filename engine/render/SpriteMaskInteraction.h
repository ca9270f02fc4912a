#pragma once

namespace engine {

// How a renderer meets the sprite masks a camera sees.
enum class SpriteMaskInteraction {
    // Masks do not affect it.
    None,
    // It shows only inside the masks.
    VisibleInsideMask,
    // It shows only outside the masks (drawn unmasked: see SpriteMask).
    VisibleOutsideMask,
};

}  // namespace engine
