#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimful {

class SubstanceColliderGenerator;

// Prepares the pixel layers of a block from its source picture. The pixel layers are not part of the
// game yet, so for now Initialize only says so.
class PaintableLayerInitializer : public engine::Component {
public:
    BRIMFUL_COMPONENT(PaintableLayerInitializer)

    // Supplies the source picture.
    engine::Handle<SubstanceColliderGenerator> substanceColliderGenerator;

    // Does nothing but log one warning: the pixel layers are not available yet.
    void Initialize();
};

}  // namespace brimful
