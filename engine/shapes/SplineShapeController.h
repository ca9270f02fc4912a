#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/shapes/Spline.h"
#include "engine/shapes/SplineShapeGeometry.h"
#include "engine/shapes/SplineShapeProfile.h"

namespace engine {

// The spline of a shape object and the profile it is drawn with. Its geometry (curve, edge strip, fill)
// is built when first asked for after the spline, the profile or the detail changed, so that a shape
// edited point by point is tessellated once. A baked controller keeps the geometry it had when baked
// until it is unbaked. SplineShapeRenderer draws the geometry and SplineShapeCollider collides with it.
class SplineShapeController : public Component {
public:
    BRIMFUL_COMPONENT(SplineShapeController)

    // The control points.
    Spline spline;
    // How the shape looks; none draws with a default profile (a plain white strip and fill).
    std::shared_ptr<SplineShapeProfile> profile;
    // Steps per curved segment.
    int splineDetail = SplineShapeGeometry::DefaultDetail;

    // The geometry as it stands, rebuilt first when something changed (unless baked).
    const SplineShapeGeometry& Geometry() const;
    // Counts the rebuilds, so that users of the geometry know when it changed.
    uint64_t GeometryVersion() const;
    // Rebuilds at the next Geometry() even if nothing seems changed (after editing a profile in place).
    void Refresh() { dirty_ = true; }

    // Builds the geometry now and keeps it, whatever happens to the spline, until Unbake.
    void Bake();
    void Unbake() { baked_ = false; }
    bool IsBaked() const { return baked_; }

    // The profile drawn with when none is set.
    static const SplineShapeProfile& DefaultProfile();
    // The profile in use (the set one or the default).
    const SplineShapeProfile& ProfileInUse() const { return profile ? *profile : DefaultProfile(); }

private:
    void Rebuild() const;

    mutable SplineShapeGeometry geometry_;
    mutable uint64_t builtSpline_ = 0;
    mutable const SplineShapeProfile* builtProfile_ = nullptr;
    mutable int builtDetail_ = 0;
    mutable uint64_t geometryVersion_ = 0;
    mutable bool dirty_ = true;
    bool baked_ = false;
};

}  // namespace engine
