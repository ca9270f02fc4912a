#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/util/Event.h"

namespace engine {
class Rigidbody2D;
}

namespace brimful {

// Retires a body that has fallen out of the level: once its y position is below KillHeight, the body
// leaves the simulation, the stopper switches itself off, onDisabled is raised, and the object is then
// destroyed or given back to its pool when asked to.
class Rigidbody2DStopper : public engine::Component {
public:
    BRIMFUL_COMPONENT(Rigidbody2DStopper)

    // Below this world height a body counts as out of the level.
    static constexpr float KillHeight = -9.0f;

    // The body of its object (taken when the stopper is enabled).
    engine::Handle<engine::Rigidbody2D> rb;
    // What becomes of the object once stopped: destroyed, else given back to its pool, else kept.
    bool destroyOnDisabled = false;
    bool unSpawnOnDisabled = false;
    // Raised once when the body is stopped.
    Event<> onDisabled;

    // Takes the body and switches its simulation on.
    void OnEnable() override;
    // Watches the height.
    void Update() override;
    // Forgets every listener of onDisabled.
    void OnDestroy() override;
};

}  // namespace brimful
