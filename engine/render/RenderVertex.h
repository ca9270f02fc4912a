#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// One corner of a triangle given to the render device: position in target pixels, colour (multiplies
// the texture), and texture coordinate (0..1 across the texture, v = 0 at the picture's top row).
struct RenderVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

}  // namespace engine
