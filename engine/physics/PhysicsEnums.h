#pragma once

#include <cstdint>

namespace engine {

// How a body takes part in the simulation: moved by forces, moved only by its velocity, or fixed.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Axes a body may not move or turn along; combine with |.
enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// Whether a push is a force over the step or an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

// Whether a body may fall asleep when it rests, and how it starts.
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

// Discrete: overlap tests per step. Continuous: sweeps against every other body too (for small fast
// bodies that would otherwise pass through thin ones).
enum class CollisionDetectionMode2D { Discrete, Continuous };

}  // namespace engine
