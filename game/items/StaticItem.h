#pragma once

#include "engine/core/Handle.h"
#include "game/items/ISimulate.h"
#include "game/level/Item.h"

namespace engine {
class Rigidbody2D;
}

namespace brimful {

// A fixed prop (a block): its body is static whatever the flow asks. It stores no level data.
class StaticItem : public Item, public ISimulate {
public:
    BRIMFUL_COMPONENT(StaticItem)

    // The body (the object's own when not set).
    engine::Handle<engine::Rigidbody2D> rigidbody2D;

    // Makes the body static, released or not.
    void Simulate(bool isSimulate) override;

    void Awake() override;
};

}  // namespace brimful
