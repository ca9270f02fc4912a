#pragma once

namespace brimful {

// What a paint request does to the pixels' colours.
enum class PaintingMode { REPLACE_COLOR = 0, ADD_COLOR = 1, NONE = 2 };

}  // namespace brimful
