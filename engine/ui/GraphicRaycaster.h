#pragma once

#include "engine/core/Component.h"

namespace engine {

// Lets the pointer hit the graphics of the canvas on its object, and of the canvases nested inside it.
// A canvas with no raycaster on it or above it is drawn but never hit.
class GraphicRaycaster : public Component {
public:
    BRIMFUL_COMPONENT(GraphicRaycaster)
};

}  // namespace engine
