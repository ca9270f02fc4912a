#pragma once

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace brimful {

// A debug aid: each time the key B goes down, clones `ball` at the pointer's world point (z = 0).
class MouseBallSpawn : public engine::Component {
public:
    BRIMFUL_COMPONENT(MouseBallSpawn)

    // The object cloned; none clones nothing.
    engine::Prefab ball;

    void Update() override;
};

}  // namespace brimful
