#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The primary pointer as the event system reads it for one frame.
struct PointerState {
    // Screen pixels, origin bottom-left, y up.
    Vector2 position{};
    // Went down this frame.
    bool down = false;
    // Held this frame (the frame of the press included).
    bool held = false;
    // Went up this frame.
    bool up = false;
};

}  // namespace engine
