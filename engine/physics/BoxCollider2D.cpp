/*
 * Keeps a finite, non-negative size and edge radius and turns them into one four-cornered polygon
 * whenever the shapes are rebuilt.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    if (!CheckFinite(std::isfinite(size.x) && std::isfinite(size.y), "size")) return;
    // A negative size is mirrored to positive, which keeps the corners in BuildShapes
    // counter-clockwise from the lower left.
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    MarkShapeDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (!CheckFinite(std::isfinite(radius), "edge radius")) return;
    edgeRadius_ = std::max(0.0f, radius);
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) {
    Vector2 h = size_ * 0.5f, o = Offset();
    builder.ConvexPolygon(
        {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}},
        edgeRadius_);
}

}  // namespace engine
