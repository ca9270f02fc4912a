/*
 * Maps a stored number to a tangent mode case by case instead of casting, so no value outside the
 * enum comes out; a new mode needs its case here.
 */
#include "engine/shapes/ShapeTangentMode.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

ShapeTangentMode ShapeTangentModeFromInt(int value) {
    switch (value) {
        case 0:
            return ShapeTangentMode::Linear;
        case 1:
            return ShapeTangentMode::Continuous;
        case 2:
            return ShapeTangentMode::Broken;
        default:
            Log::Error("Unknown spline tangent mode " + std::to_string(value) + "; the point is linear");
            return ShapeTangentMode::Linear;
    }
}

}  // namespace engine
