#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"

namespace engine {

// The one seedable source of randomness. Tests and tools seed it so that runs repeat exactly.
class Random {
public:
    static void Seed(uint32_t seed);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max): the upper end excluded (an empty range gives min).
    static int Range(int min, int max);
    // A float in [0, 1].
    static float Value();
    // A point inside the unit circle, uniformly.
    static Vector2 InsideUnitCircle();
    // The generator itself, for std distributions.
    static std::mt19937& Engine();
};

}  // namespace engine
