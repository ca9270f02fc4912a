#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace brimful {

// Marks a gesture target of the level guide: an outline copy of a block on the "HintCollider" layer that
// the tool input finds under the pointer while a Gesture step has it active.
class HintGestureHelper : public engine::Component {
public:
    BRIMFUL_COMPONENT(HintGestureHelper)

    // The physics layer of gesture targets, and the name of their objects.
    static constexpr std::string_view LayerName = "HintCollider";
    static constexpr std::string_view ObjectName = "HintCollider";

    // The slot of the "HintCollider" layer, naming a free slot the first time (quietly). -1 when every
    // slot is taken (logged).
    static int Layer();
};

}  // namespace brimful
