#pragma once

#include "game/substance/SubstanceSpawner.h"

namespace brimful {

// An ice block: the torch and hot props melt it.
class Iceberg : public SubstanceSpawner {
public:
    BRIMFUL_COMPONENT(Iceberg)
};

}  // namespace brimful
