#include "game/drawing/Line.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/drawing/DrawingArt.h"
#include "game/util/Spawner.h"

namespace brimful {

void Line::Awake() {
    colliders.reserve(50);
}

void Line::Start() {
    if (lineRenderer) lineRenderer->sortingLayerID = DrawingArt::LineSortingLayer();
}

void Line::Init() {
    transform()->SetPositionAndRotation({0, 0, 0}, engine::Quaternion{});
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0.0f);
    }
}

void Line::ClearColliders() {
    Spawner* spawner = Spawner::Default();
    if (!spawner) return;
    // The colliders go back beside the line rather than staying below it: a pooled object keeps its
    // place in the hierarchy, and a line that still has children when it is put away is a fault.
    engine::Transform* beside = transform()->Parent();
    for (auto& handle : colliders) {
        engine::BoxCollider2D* box = handle.Get();
        if (!box) continue;
        engine::GameObject* go = box->gameObject();
        go->transform()->SetParent(beside, true);
        spawner->Unspawn(go);
    }
    colliders.clear();
}

LineHint Line::AsHint() const {
    LineHint hint;
    if (lineRenderer) {
        hint.points.reserve(lineRenderer->Positions().size());
        for (const engine::Vector3& p : lineRenderer->Positions())
            hint.points.push_back({p.x, p.y});
    }
    hint.position = transform()->Position();
    hint.rotation = transform()->EulerAngles().z;
    return hint;
}

void Line::Update() {
    if (!rb || rb->Position().y >= FallLimit) return;
    ClearColliders();
    if (Spawner* spawner = Spawner::Default())
        spawner->Unspawn(gameObject());
    else
        gameObject()->SetActive(false);
}

void Line::OnDisable() {
    // A line that dies with its scene takes its colliders with it; only one put back into its pool
    // would strand them.
    if (!gameObject()->IsDestroying()) {
        bool listed = false;
        for (auto& handle : colliders)
            listed = listed || static_cast<bool>(handle);
        if (listed || transform()->ChildCount() > 0) engine::Log::Error(CollidersLeftError);
    }
    if (lineRenderer) lineRenderer->SetPositionCount(0);
}

}  // namespace brimful
