#pragma once

#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace brimful {

// The glass template: a dynamic body of three walls (kept still by SleepStart until the level starts),
// four sampling triggers along the fill line, the face, the colour marker at the fill line, the smile
// effect ("Particle") and the water mask of its inside.
class GlassTemplate {
public:
    static constexpr std::string_view Path = "Items/Glass";
    // Thickness of the walls and the bottom, world units.
    static constexpr float WallThickness = 0.1f;
    // Height of the fill line above the inside bottom, world units.
    static constexpr float FillHeight = 0.85f;
    // Radius of a sampling trigger.
    static constexpr float TriggerRadius = 0.1f;
    static constexpr int TriggerCount = 4;
    static constexpr float Mass = 3.0f;

    // Outside size of the glass, world units.
    static engine::Vector2 OuterSize() { return {1.3f, 1.6f}; }
    // Size of the face pictures.
    static engine::Vector2 FaceSize() { return {0.8f, 0.48f}; }
    // Height of the fill line in the glass's own space (its centre is the origin).
    static float FillLineY() { return -OuterSize().y * 0.5f + WallThickness + FillHeight; }

    // Builds a glass onto a template copy's root.
    static void Build(engine::GameObject& root);
};

}  // namespace brimful
