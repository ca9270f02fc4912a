#pragma once

#include "engine/core/Component.h"

namespace brimful {

// On a solid surface: a drop that starts touching it is kicked back off it, mirrored about the contact
// normal, by one impulse that changes its velocity by twice the speed it came in with.
class BounceWater : public engine::Component {
public:
    BRIMFUL_COMPONENT(BounceWater)

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace brimful
