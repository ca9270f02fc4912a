#include "engine/shapes/SplineShapeCollider.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/geometry/PolygonMath.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/shapes/SplineShapeController.h"

namespace engine {

namespace {

// Points closer than this are merged before they reach the simulation, which cannot handle chain
// points a few millimetres apart.
constexpr float kWeld = 0.01f;
// Points this close to the line through their neighbours add nothing to the outline.
constexpr float kCollinear = 0.001f;

}  // namespace

SplineShapeController* SplineShapeCollider::Controller() {
    auto* controller = GetComponent<SplineShapeController>();
    if (!controller && !reportedNoController_) {
        Log::Error("SplineShapeCollider on " + gameObject()->Name() + " has no SplineShapeController");
        reportedNoController_ = true;
    }
    return controller;
}

void SplineShapeCollider::SetUpdateCollider(bool update) {
    if (update == updateCollider_) return;
    updateCollider_ = update;
    if (!update) return;
    // Without a controller yet (an object still being put together) the next update builds it, or says
    // why it cannot.
    auto* controller = GetComponent<SplineShapeController>();
    if (!controller) return;
    controller->Unbake();
    GenerateCollider();
}

bool SplineShapeCollider::Bake() {
    updateCollider_ = false;
    auto* controller = Controller();
    if (!controller) return false;
    controller->Bake();
    return GenerateCollider();
}

void SplineShapeCollider::Update() {
    if (!updateCollider_) return;
    auto* controller = Controller();
    if (!controller) return;
    if (controller->GeometryVersion() != builtGeometry_ || offset != builtOffset_ ||
        edgeRadius != builtRadius_ || !collider_)
        GenerateCollider();
}

bool SplineShapeCollider::GenerateCollider() {
    auto* controller = Controller();
    if (!controller) return false;
    const SplineShapeGeometry& g = controller->Geometry();
    builtGeometry_ = controller->GeometryVersion();
    builtOffset_ = offset;
    builtRadius_ = edgeRadius;
    ++generations_;

    // The kind follows the spline: a collider this component added of the other kind goes.
    Collider2D* current = collider_.Get();
    const bool wrongKind = current && (g.closed ? dynamic_cast<PolygonCollider2D*>(current) == nullptr
                                                : dynamic_cast<EdgeCollider2D*>(current) == nullptr);
    if (wrongKind) {
        if (ownsCollider_) Destroy(current);
        collider_.Reset();
        ownsCollider_ = false;
    }
    std::vector<Vector2> points;
    if (g.HasCurve()) points = PolygonMath::Simplify(g.Outline(offset), kWeld, kCollinear, g.closed);
    const bool usable = points.size() >= (g.closed ? 3u : 2u);
    if (!usable)
        Log::Warning("Spline shape " + gameObject()->Name() +
                     " gives no collider: its curve has too few points");

    if (g.closed) {
        auto* poly = dynamic_cast<PolygonCollider2D*>(collider_.Get());
        if (!poly) {
            poly = GetComponent<PolygonCollider2D>();
            ownsCollider_ = poly == nullptr;
            if (!poly) poly = gameObject()->AddComponent<PolygonCollider2D>();
        }
        collider_ = poly;
        if (usable) {
            poly->SetPathCount(1);
            poly->SetPath(0, points);
        } else {
            poly->SetPathCount(0);
        }
    } else {
        auto* chain = dynamic_cast<EdgeCollider2D*>(collider_.Get());
        if (!chain) {
            chain = GetComponent<EdgeCollider2D>();
            ownsCollider_ = chain == nullptr;
            if (!chain) chain = gameObject()->AddComponent<EdgeCollider2D>();
        }
        collider_ = chain;
        chain->SetClosed(false);
        chain->SetEdgeRadius(edgeRadius);
        chain->SetPoints(usable ? points : std::vector<Vector2>{});
    }
    return usable;
}

}  // namespace engine
