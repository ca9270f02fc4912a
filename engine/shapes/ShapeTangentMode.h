#pragma once

namespace engine {

// How a spline control point shapes the curve on its two sides. The values are the ones level files
// store.
enum class ShapeTangentMode : int {
    // Tangents are ignored: the curve leaves and reaches the point without a handle (straight when both
    // ends of a segment are linear).
    Linear = 0,
    // One smooth curve through the point: the right tangent gives the direction on both sides, the left
    // tangent only its length on the incoming side.
    Continuous = 1,
    // Left and right tangents are independent (a kink is allowed).
    Broken = 2,
};

// The mode for a stored number; an unknown number logs an error line and gives Linear.
ShapeTangentMode ShapeTangentModeFromInt(int value);

}  // namespace engine
