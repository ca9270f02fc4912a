#pragma once

#include "engine/core/Component.h"

namespace brimful {

// Uncovers the screen once the game scene's stage is ready. The level type's flow does this itself once
// it fades the level in; until the main level type has a flow of its own ("Flows/main" is a plain Flow),
// this stands in for that one step so that a loaded level is seen at all. It leaves any other flow alone.
class ShellStageReveal : public engine::Component {
public:
    BRIMFUL_COMPONENT(ShellStageReveal)

    // Uncovers the screen on the first frame the stage is ready.
    void Update() override;

private:
    bool revealed_ = false;
};

}  // namespace brimful
