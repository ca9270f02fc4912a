#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// A component that wants to know when the pointer goes down and up again over it.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
