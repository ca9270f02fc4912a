#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class BoxCollider2D;
class LineRenderer;
}  // namespace engine

namespace brimful {

// A hint path shown to the player: a polyline in its own frame and one box around the whole path. The
// object carries the tag "Hint" and sits where the drawing step test sees it, so that a drawn step that
// crosses the box is recognised.
class Hint : public engine::Component {
public:
    BRIMFUL_COMPONENT(Hint)

    // The tag of hint objects.
    static constexpr const char* Tag = "Hint";
    // What the box reaches beyond the path on each side, and its smallest size.
    static constexpr float BoxMargin = 0.05f;
    static constexpr float MinBoxSize = 0.1f;

    // The path's picture, in local coordinates.
    engine::LineRenderer* lineRenderer = nullptr;
    // The box around the path (and the local origin).
    engine::BoxCollider2D* boxCollider = nullptr;

    // Shows the path through the points (local to the hint) and fits the box around them.
    void SetData(std::span<const engine::Vector2> points);
};

}  // namespace brimful
