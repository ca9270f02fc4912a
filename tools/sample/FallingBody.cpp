#include "tools/sample/FallingBody.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sample {

void FallingBody::FixedUpdate() {
    float dt = engine::Time::FixedDeltaTime();
    engine::Vector3 p = transform()->Position();
    velocity_.y += gravity * dt;
    p.x += velocity_.x * dt;
    p.y += velocity_.y * dt;
    float floor = groundTop_ + halfHeight_;
    if (p.y < floor) {
        p.y = floor;
        // Half the speed comes back up; slow bounces stop at once so bodies come to rest.
        velocity_.y = std::abs(velocity_.y) > 1.0f ? -velocity_.y * 0.5f : 0.0f;
        velocity_.x *= 0.8f;
    }
    transform()->SetPosition(p);
}

}  // namespace sample
