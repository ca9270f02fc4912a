#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that wants to know when the pointer that went down on it is released, wherever the release
// happens.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
