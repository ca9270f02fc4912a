#pragma once

#include "game/substance/SubstanceSpawner.h"

namespace brimful {

// A sand block: the shovel digs it.
class Sandblock : public SubstanceSpawner {
public:
    BRIMFUL_COMPONENT(Sandblock)
};

}  // namespace brimful
