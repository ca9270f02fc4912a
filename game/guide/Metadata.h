#pragma once

#include "game/drawing/LineHint.h"

namespace brimful {

// The level's metadata item. For now it carries only the stored form of a line, which the drawing
// controller shows as a hint path and which a drawn line reports itself as.
struct Metadata {
    // A line in stored form (see LineHint).
    using Hint = LineHint;
};

}  // namespace brimful
