#pragma once

#include "engine/math/Vector3.h"

namespace brimful {

// A placeable object the player drags with the object tool: the flow finds it among the parents of the
// collider under the finger, moves it while the finger is held and stops it on release.
class IMoveable {
public:
    virtual ~IMoveable() = default;
    // Follows the finger's world point (z = 0).
    virtual void Move(engine::Vector3 position) = 0;
    // Ends the drag; true when the object was placed into the level.
    virtual bool Stop() = 0;
};

}  // namespace brimful
