#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that follows the pointer while it is held after a press on it: called every frame the held
// pointer moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
