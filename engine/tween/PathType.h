#pragma once

namespace engine {

// How a path tween joins its points.
enum class PathType {
    // Straight segments.
    Linear,
    // A Catmull-Rom curve through every point.
    CatmullRom,
};

}  // namespace engine
