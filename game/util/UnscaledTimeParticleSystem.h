#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace brimful {

// Carried by effect templates shown over a paused or slowed game: advances the particle effect by real
// (unscaled) time every frame, its child effects included, so that it still plays while game time
// stands still.
class UnscaledTimeParticleSystem : public engine::Component {
public:
    BRIMFUL_COMPONENT(UnscaledTimeParticleSystem)

    // The effect to advance; looked up on the same object on first use when not set.
    engine::Handle<engine::ParticleSystem> particles;

    void OnEnable() override;

private:
    engine::Routine Advance();
};

}  // namespace brimful
