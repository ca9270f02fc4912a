#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace brimful {

class Spawner;

// Carried by pooled effect templates: returns the effect to its spawner once its lifetime is over and,
// on request, keeps it on a moving object while that object is alive and active. Each time the effect is
// enabled (spawned from its pool) its lifetime starts again from 0; when it is disabled (unspawned) its
// spawner and followed object are forgotten, so that the next user starts clean.
class ParticleController : public engine::Component {
public:
    BRIMFUL_COMPONENT(ParticleController)

    // Lifetime of one use of the effect in seconds of game time; a template setting.
    float duration = 1.0f;

    // Remembers the spawner that must take the effect back (none: the default spawner).
    void SetCustomSpawner(Spawner* spawner) { customSpawner_ = spawner; }
    // Remembers the object to follow and starts following it (the effect copies its world position at
    // the end of every frame). A later call replaces the earlier object.
    void SetFollowTransform(engine::Transform* target);

    Spawner* CustomSpawner() const { return customSpawner_; }
    // The object followed, or nullptr (also once it is gone or has been dropped for being inactive).
    engine::GameObject* FollowTarget() const { return followTransform_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Lifetime();
    engine::Routine Follow();

    // A plain object, not a scene object: the spawner's owner (the level's flow) outlives its effects.
    Spawner* customSpawner_ = nullptr;
    engine::Handle<engine::GameObject> followTransform_;
    engine::RoutineHandle followRoutine_;
};

}  // namespace brimful
