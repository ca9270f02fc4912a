/*
 * Keeps a finite, non-negative radius and hands the builder a single circle centred on the offset
 * at each rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!CheckFinite(std::isfinite(radius), "radius")) return;
    radius_ = std::max(0.0f, radius);
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) {
    builder.Circle(Offset(), radius_);
}

}  // namespace engine
