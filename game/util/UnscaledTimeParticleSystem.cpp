#include "game/util/UnscaledTimeParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace brimful {

void UnscaledTimeParticleSystem::OnEnable() {
    StartCoroutine(Advance());
}

engine::Routine UnscaledTimeParticleSystem::Advance() {
    bool reported = false;
    while (true) {
        if (!particles) particles = GetComponent<engine::ParticleSystem>();
        if (engine::ParticleSystem* ps = particles.Get()) {
            // Simulate leaves the effect paused, so its own update does not move it by game time as well.
            ps->Simulate(engine::Time::UnscaledDeltaTime(), true, false);
        } else if (!reported) {
            // A template without its effect: said once per use rather than every frame.
            engine::Log::Error("UnscaledTimeParticleSystem on " + gameObject()->Name() +
                               " finds no particle system");
            reported = true;
        }
        co_await engine::Wait::NextFrame();
    }
}

}  // namespace brimful
