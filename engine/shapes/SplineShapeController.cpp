/*
 * Caches tessellated geometry behind const getters: a read compares the current inputs with those
 * of the last build and rebuilds on a mismatch.
 */
#include "engine/shapes/SplineShapeController.h"

#include "engine/core/GameObject.h"

namespace engine {

const SplineShapeProfile& SplineShapeController::DefaultProfile() {
    static const SplineShapeProfile profile{};
    return profile;
}

const SplineShapeGeometry& SplineShapeController::Geometry() const {
    if (baked_ && geometryVersion_ > 0) return geometry_;
    // The profile is compared by address, so edits inside the same object go unnoticed until
    // Refresh.
    if (dirty_ || builtSpline_ != spline.Version() || builtProfile_ != &ProfileInUse() ||
        builtDetail_ != splineDetail)
        Rebuild();
    return geometry_;
}

uint64_t SplineShapeController::GeometryVersion() const {
    // Runs any pending rebuild first, so the number returned already counts it.
    Geometry();
    return geometryVersion_;
}

void SplineShapeController::Bake() {
    // Bypasses the baked_ check, so baking again takes in later spline edits.
    Rebuild();
    baked_ = true;
}

void SplineShapeController::Rebuild() const {
    const SplineShapeProfile& p = ProfileInUse();
    geometry_.Build(spline, p, splineDetail, gameObject() ? gameObject()->Name() : std::string("(none)"));
    builtSpline_ = spline.Version();
    builtProfile_ = &p;
    builtDetail_ = splineDetail;
    dirty_ = false;
    ++geometryVersion_;
}

}  // namespace engine
