#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Transform;
}  // namespace engine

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

    // A bold label covering parent (UiBuilder::BoldLabel) over its dark copy drop canvas units below it,
    // the copy kept by a TextShadow on the label's area; the label.
    static engine::Text* CreateLabel(const std::string& name, engine::Transform* parent,
                                     const std::string& text, float size, engine::Color color,
                                     float drop = 6.0f);

    void LateUpdate() override;
};

}  // namespace brimful
