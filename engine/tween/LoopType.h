#pragma once

namespace engine {

// How a looping tween begins its next cycle.
enum class LoopType {
    // Jump back to the start and play forward again.
    Restart,
    // Play backward to the start, then forward again, and so on.
    Yoyo,
};

}  // namespace engine
