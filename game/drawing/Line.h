#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/drawing/LineHint.h"

namespace engine {
class BoxCollider2D;
class LineRenderer;
class Rigidbody2D;
}  // namespace engine

namespace brimful {

// One ink line, growing or finished: a rigid body with a polyline picture in its own frame and one box
// collider per segment below it. Lines live in the pools "line" and "jelly" and go back to them when they
// fall out of the level.
class Line : public engine::Component {
public:
    BRIMFUL_COMPONENT(Line)

    // A line whose body sinks below this height has fallen out of the level.
    static constexpr float FallLimit = -20.0f;
    // The error written when a line goes back to its pool still holding segment colliders.
    static constexpr const char* CollidersLeftError = "ClearColliders must be called before destroying lines";

    // The line's body; not simulated while the line is being drawn.
    engine::Rigidbody2D* rb = nullptr;
    // The line's picture, in the line's local coordinates.
    engine::LineRenderer* lineRenderer = nullptr;
    // The segment colliders, children of the line object, in drawing order.
    std::vector<engine::Handle<engine::BoxCollider2D>> colliders;
    // Surface of the line, given to each segment collider put under it.
    engine::PhysicsMaterial2D segmentMaterial{0.4f, 0.0f};

    // Moves the line to the world origin, unrotated, and stops its body.
    void Init();
    // Gives every segment collider back to its pool (when there is a default spawner) and forgets them.
    void ClearColliders();
    // The line in stored form: its polyline's points, its world position and its angle (0..360).
    LineHint AsHint() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace brimful
