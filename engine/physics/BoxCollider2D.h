#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box (in the object's space) centred on the offset, optionally with rounded corners.
class BoxCollider2D : public Collider2D {
public:
    BRIMFUL_COMPONENT(BoxCollider2D)

    Vector2 Size() const { return size_; }
    // Sets the size (finite; others log an error and are ignored).
    void SetSize(Vector2 size);
    // Radius of the rounded corners; the box grows by it on every side.
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
