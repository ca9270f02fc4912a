#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that wants to know when the pointer goes down over it (or over a child that does not take the
// press).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
