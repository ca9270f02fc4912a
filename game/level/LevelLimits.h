#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace brimful {

// What one level may hold. Level files come from outside the program; far beyond these bounds a level
// would take minutes to load, flood the log or overflow the simulation, so a level that exceeds one is
// refused with an error naming the item, like any other malformed level data. The shipped levels stay
// far inside every bound.
class LevelLimits {
public:
    // Items (records) in one level. Items piled in one spot cost the simulation the square of their
    // number: a hundred glasses in one place take most of a second per frame in a debug build.
    static constexpr int MaxItems = 100;
    // Control points of one shape, pipe, hint line or gesture path.
    static constexpr size_t MaxPoints = 1000;
    // Largest distance of an item from the stage's origin along either axis, and largest scale, in world
    // units (a level's view is about 10 units across).
    static constexpr float MaxExtent = 1000.0f;
    // Largest speed an item may give, world units per second (a pipe's drops leave at 2).
    static constexpr float MaxSpeed = 100.0f;
    // Drops one pipe may pour (-1 pours without end; the shipped pipes pour up to a few hundred).
    static constexpr size_t MaxWaterCount = 10000;
    // Seconds between a pipe's drops: a pipe pours at most one drop a frame, and one that waits longer
    // than a minute is no pipe of a level.
    static constexpr float MinWaterInterval = 0.001f;
    static constexpr float MaxWaterInterval = 60.0f;
    // Steps of one level's guide (the shipped guides have up to four).
    static constexpr size_t MaxGuideSteps = 100;

    // Why the placement of an item is refused (a position or scale beyond MaxExtent, or not finite), or
    // the empty text when it is within bounds.
    static std::string CheckPlacement(const engine::Vector3& position, const engine::Vector3& scale);
    // Throws std::runtime_error naming kind and field when count is above MaxPoints.
    static void CheckPoints(std::string_view kind, std::string_view field, size_t count);
    // Throws std::runtime_error naming kind and field when speed is not finite or beyond MaxSpeed.
    static void CheckSpeed(std::string_view kind, std::string_view field, float speed);
    // Throws std::runtime_error naming kind and field when value is not finite or outside min..max.
    static void CheckRange(std::string_view kind, std::string_view field, double value, double min,
                           double max);
    // Throws std::runtime_error naming kind and field when count is above max.
    static void CheckCount(std::string_view kind, std::string_view field, size_t count, size_t max);
};

}  // namespace brimful
