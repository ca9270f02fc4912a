#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace brimful {

// The drop template: a small dynamic circle on the "Water" layer with a coloured sprite, pooled as "drop".
class WaterDropTemplate {
public:
    static constexpr std::string_view Path = "Items/WaterDrop";
    static constexpr std::string_view PoolId = "drop";
    // Collider radius of a drop, world units.
    static constexpr float Radius = 0.08f;
    // Mass of a drop: light against the glasses and props it fills and pushes.
    static constexpr float Mass = 0.02f;
    // Range of a drop's random size (scale of Radius), drawn at every spawn.
    static constexpr float MinScale = 0.9f;
    static constexpr float MaxScale = 1.1f;
    // Drops slide on each other almost freely; against other surfaces the mixed friction is small but
    // enough to stop a drop on flat ground.
    static constexpr float Friction = 0.02f;

    // Builds a drop onto a template copy's root.
    static void Build(engine::GameObject& root);
};

}  // namespace brimful
