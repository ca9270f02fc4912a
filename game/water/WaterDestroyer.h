#pragma once

#include "engine/core/Component.h"

namespace brimful {

// A trigger zone that takes water away: a drop that enters it goes back to its pool. Other bodies pass
// untouched.
class WaterDestroyer : public engine::Component {
public:
    BRIMFUL_COMPONENT(WaterDestroyer)

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace brimful
