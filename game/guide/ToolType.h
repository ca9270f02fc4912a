#pragma once

#include <cstdint>

namespace brimful {

// The tools of a level: the four built-in ones and the placeable objects. Stored in level guides as
// these numbers; there is no 0 (a guide step's "no tool").
enum class ToolType : int32_t { Pencil = 1, Blob = 2, Torch = 3, Shovel = 4, Object = 5 };

}  // namespace brimful
