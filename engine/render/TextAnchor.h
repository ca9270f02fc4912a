#pragma once

namespace engine {

// Where content sits inside a rectangle: text inside a label, children inside a layout group, or the point
// of a world text's block that sits at its object.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The horizontal share of free space left of the content: 0, 0.5 or 1.
constexpr float AnchorFractionX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// The vertical share of free space above the content: 0 (upper), 0.5 or 1 (lower).
constexpr float AnchorFractionY(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace engine
