#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/TriangleFiller.h"

namespace engine {

// Copies a rectangle of a picture with a colour and alpha tint (white: none), blended, into an ARGB8888
// picture with the pixels SDL's software renderer gives such a copy: the source rectangle stretched to
// the destination's size by SDL's own smooth stretch when the sizes differ, then tinted and blended
// with the arithmetic of the blitter SDL picks (one for tinted copies, another for untinted ones) where
// it lands inside the clip. It keeps its stretch buffer from one call to the next and blends several
// channels at a time without SDL's generic per-pixel unpacking, which made a fading, zooming picture
// cost several times its plain copy.
class TintedBlit {
public:
    using Target = TriangleFiller::Target;
    using Source = TriangleFiller::Source;

    // Draws source rectangle `from` at `to` (target pixels) tinted by `tint`. The caller makes sure SDL
    // would stretch the whole source rectangle (a smooth stretch) and clip only the result. False,
    // drawing nothing, when the rectangles are empty or the stretch fails.
    bool Draw(const Target& target, const Source& source, const SDL_Rect& from, const SDL_Rect& to,
              SDL_Color tint);

private:
    std::vector<uint32_t> stretched_;
};

}  // namespace engine
