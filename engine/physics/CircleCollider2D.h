#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around the offset; the radius grows with the larger of the object's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    BRIMFUL_COMPONENT(CircleCollider2D)

    float Radius() const { return radius_; }
    // Sets the radius (a non-finite one logs an error and is ignored; a negative one counts as 0).
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeBuilder& builder) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
