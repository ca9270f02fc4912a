#pragma once

#include "engine/core/Component.h"

namespace brimful {

// Marks a window template as single-instance: the window manager loads such a window only while none of
// the same name is loaded or queued.
class WindowSingletonMarker : public engine::Component {
public:
    BRIMFUL_COMPONENT(WindowSingletonMarker)
};

}  // namespace brimful
