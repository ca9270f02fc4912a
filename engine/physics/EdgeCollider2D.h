#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A line through points in the object's space, open or closed into a loop, that collides from both
// sides. Points closer together than the simulation can handle are welded, with a warning line. With an
// edge radius the line gets that thickness on each side (and then mass, like an area).
class EdgeCollider2D : public Collider2D {
public:
    BRIMFUL_COMPONENT(EdgeCollider2D)

    EdgeCollider2D();

    const std::vector<Vector2>& Points() const { return points_; }
    void SetPoints(std::span<const Vector2> points);
    int PointCount() const { return static_cast<int>(points_.size()); }
    // Whether the last point joins back to the first.
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);
    // Thickness added around the line on each side (0: a thin line without mass).
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    std::vector<Vector2> points_;
    bool closed_ = false;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
