#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// Fills textured triangles of one colour into an ARGB8888 picture pixel for pixel as SDL's software
// renderer fills them (its whole-pixel corners, top-left rule, texel under each pixel's centre and
// blend arithmetic), without its per-pixel divisions and generic pixel unpacking: a rotated picture
// costs a fraction of what SDL's filler takes, with the same pixels.
class TriangleFiller {
public:
    // The picture drawn into: top row first, ARGB8888, pitch in pixels, and the rectangle drawing is
    // limited to (already within the picture).
    struct Target {
        uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        SDL_Rect clip{0, 0, 0, 0};
    };
    // The texture read from, as the renderer holds it: ARGB8888, top row first, pitch in pixels.
    struct Source {
        const uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
    };

    // Whether the triangle is one this filler draws exactly as SDL would: its three vertices share one
    // colour, and no side is level or upright (SDL reads such triangles as halves of rectangles and
    // copies them instead).
    static bool Fills(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    // Fills the triangle (vertices in target pixels, texture coordinates 0..1), blended over the target
    // when `blend`, copied into it otherwise. False, drawing nothing, when its numbers would overflow
    // SDL's own arithmetic (a huge triangle), so that SDL draws it.
    static bool Fill(const Target& target, const Source& source, const SDL_Vertex& a, const SDL_Vertex& b,
                     const SDL_Vertex& c, bool blend);
};

}  // namespace engine
