#pragma once

#include "engine/math/Vector2.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace sample {

// The sample's one scene. The picture, bottom to top: a canvas panel with a label, a slider (gravity)
// and a button (drops another body) over the ground; crates and balls that fall on the ground and a
// tilted plank; a travelling wave drawn as a polyline; a turning textured star (a mesh) beside a
// fountain of particles; the title in world-space text. Esc quits.
class SampleScene {
public:
    static constexpr const char* kName = "Sample";

    // Makes the scene known to the engine under kName.
    static void Register(engine::Engine& engine);
    // Builds the scene's objects (the builder Register gives the engine).
    static void Build(engine::Scene& scene);

    // A crate or a ball falling from the point; it joins the others on the ground.
    static engine::GameObject* DropBody(bool ball, engine::Vector2 position);
    // Gravity's pull as a multiple of the usual 9.81 m/s².
    static void SetGravityScale(float scale);
};

}  // namespace sample
