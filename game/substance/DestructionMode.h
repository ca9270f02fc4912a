#pragma once

namespace brimful {

// What a paint request does to the solid runs of collidable chunks.
enum class DestructionMode { NONE = 0, DESTROY = 1, BUILD = 2 };

}  // namespace brimful
