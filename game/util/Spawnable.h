#pragma once

#include <string>

#include "engine/core/Component.h"

namespace brimful {

// Marks a pooled object and names its pool. Copies made by a spawner's pool always carry one, set to the
// pool's id, so that Unspawn finds the pool again.
class Spawnable : public engine::Component {
public:
    BRIMFUL_COMPONENT(Spawnable)

    // The id of the pool the object belongs to ("drop", "line", "collider", ...).
    std::string poolId;
};

}  // namespace brimful
