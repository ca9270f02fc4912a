/*
 * Stores a line of points with a closed flag and a radius, and passes them to the ShapeBuilder
 * when shapes are built. The setters only store and mark the shape dirty.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
    bool finite = std::all_of(points.begin(), points.end(),
                              [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    // One bad point refuses the whole list and the old points stay.
    if (!CheckFinite(finite, "point")) return;
    points_.assign(points.begin(), points.end());
    MarkShapeDirty();
}

void EdgeCollider2D::SetClosed(bool closed) {
    if (closed == closed_) return;
    closed_ = closed;
    MarkShapeDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    if (!CheckFinite(std::isfinite(radius), "edge radius")) return;
    // Negative radii become 0, a thin line.
    edgeRadius_ = std::max(0.0f, radius);
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) {
    // The offset goes into a copy, so points_ never accumulates it.
    std::vector<Vector2> shifted = points_;
    for (Vector2& p : shifted)
        p += Offset();
    builder.Chain(shifted, closed_, edgeRadius_);
}

}  // namespace engine
