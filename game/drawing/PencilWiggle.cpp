/*
 * Rocks the object about its local z axis by the sine of a phase that grows with frame time.
 */
#include "game/drawing/PencilWiggle.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace brimful {

void PencilWiggle::Update() {
    constexpr float kTwoPi = 6.28318530718f;
    // At speed 1, a 0.05 second frame adds a tenth of a turn; wrapping keeps the phase small and
    // the sine continuous.
    phase_ = engine::Mathf::Repeat(phase_ + engine::Time::DeltaTime() * speed * Frequency * kTwoPi, kTwoPi);
    transform()->SetLocalEulerAngles({0.0f, 0.0f, std::sin(phase_) * Swing});
}

}  // namespace brimful
