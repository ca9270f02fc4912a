/*
 * Draws its values from one shared generator that starts from a fixed seed, so the same calls in
 * the same order repeat within a given standard library.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 gen(12345u);
    return gen;
}

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    // Inclusive of 1: draw from 2^24 + 1 evenly spaced values.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    return static_cast<float>(d(Engine())) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

Vector2 Random::InsideUnitCircle() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    // The square root keeps the density even: a quarter of the draws fall below 0.25 and give r
    // below 0.5, the disc with a quarter of the area.
    float r = std::sqrt(d(Engine()));
    float a = d(Engine()) * 6.2831853f;
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace engine
