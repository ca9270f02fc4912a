#include "game/ui/ToolAnimator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace brimful {

void ToolAnimator::Update() {
    constexpr float kTwoPi = 6.28318530718f;
    phase_ = engine::Mathf::Repeat(phase_ + engine::Time::DeltaTime() * speed * frequency * kTwoPi, kTwoPi);
    transform()->SetLocalEulerAngles({0.0f, 0.0f, std::sin(phase_) * swing});
    // The swell beats twice per rock, so the tool seems to push on each stroke.
    const float s = 1.0f + swell * 0.5f * (1.0f - std::cos(2.0f * phase_));
    transform()->SetLocalScale({s, s, 1.0f});
}

}  // namespace brimful
