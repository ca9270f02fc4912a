#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace brimful {

// A label of the stars collected over all levels against the stars there are: "total/maximum".
class PanelStar : public engine::Component {
public:
    BRIMFUL_COMPONENT(PanelStar)

    // Set in the scene.
    engine::Handle<engine::Text> textStar;

    // total = the whole stars of every completed level; maximum = three per level of the main chapter
    // chain (0, with an error line, when no chain is known). Called when the shop and the wheel open.
    void UpdateStar();
};

}  // namespace brimful
