#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace brimful {

// Keeps a dark copy of a label a little below it: the copy takes the label's text and fades with it, so
// that white text stands out on any colour behind it.
class TextShadow : public engine::Component {
public:
    BRIMFUL_COMPONENT(TextShadow)

    // The label followed and its copy.
    engine::Handle<engine::Text> source;
    engine::Handle<engine::Text> shadow;
    // The copy's alpha when the label is opaque.
    float opacity = 0.55f;

    void LateUpdate() override;
};

}  // namespace brimful
