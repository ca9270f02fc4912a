#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class SplineShapeController;

// Builds the collider of the SplineShapeController on the same object from its curve: an open spline
// becomes an EdgeCollider2D chain, a closed one a PolygonCollider2D. The collider is taken from the
// object when one of the right kind is there, else added. It is built on request (GenerateCollider),
// once for good (Bake), or kept following the spline while the update flag is on (checked every
// frame, rebuilt only when the curve changed).
class SplineShapeCollider : public Component {
public:
    BRIMFUL_COMPONENT(SplineShapeCollider)

    // How far the collider's outline lies outside the curve, in the shape's units (negative: inside).
    float offset = 0.0f;
    // Thickness on each side of the chain of an open spline (0: a thin line).
    float edgeRadius = 0.0f;

    // Whether the collider follows the spline. Switching it on builds the collider at once (at the next
    // update when the object has no controller yet) and unbakes the controller, so that later changes of
    // the points reach both the picture and the collider.
    bool UpdateCollider() const { return updateCollider_; }
    void SetUpdateCollider(bool update);

    // Builds the collider from the controller's curve as it is now (a baked controller's baked curve).
    // Returns false (with a warning line) when the curve cannot make one; the collider is then left
    // without shapes.
    bool GenerateCollider();
    // One-time generation: bakes the controller's geometry, builds the collider from it and stops
    // following the spline.
    bool Bake();

    // The collider it built last (nullptr before the first build).
    Collider2D* GeneratedCollider() const { return collider_.Get(); }
    // Number of builds so far.
    int GenerationCount() const { return generations_; }

    void Update() override;

private:
    SplineShapeController* Controller();

    Handle<Collider2D> collider_;
    bool ownsCollider_ = false;
    bool updateCollider_ = false;
    bool reportedNoController_ = false;
    uint64_t builtGeometry_ = 0;
    float builtOffset_ = 0.0f;
    float builtRadius_ = 0.0f;
    int generations_ = 0;
};

}  // namespace engine
