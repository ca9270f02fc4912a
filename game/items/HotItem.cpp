/*
 * Melts ice by contact. Each frame Update queries what overlaps the item's outline, cuts or
 * releases the ice it finds and sets a flag, which FixedUpdate reads to cap the speed. Awake has
 * to run first, because it builds the contact filter and the carve scale used there. Simulate and
 * Deserialize both finish in ApplyBodySettings, so mass and rotation lock hold whichever of them
 * comes last.
 */
#include "game/items/HotItem.h"

#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/ItemData.h"
#include "game/substance/Iceberg.h"
#include "game/substance/SpriteBoolean.h"
#include "game/substance/SubstanceCollider.h"
#include "game/util/GameLayers.h"
#include "game/util/Spawner.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(HotItem::Data, maxMagnitude, mass, lockRotation)

using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;
using engine::Vector2;
using engine::Vector3;

int HotItem::Layer() {
    return GameLayers::Named(LayerName, [](int layer) {
        engine::Physics2D::IgnoreLayerCollision(layer, engine::LayerMask::NameToLayer("Water"), true);
    });
}

void HotItem::Awake() {
    Body();
    if (!polygonCollider) polygonCollider = GetComponent<engine::PolygonCollider2D>();
    // Ice cells are triggers on their own layer; the ice's picture collider is on the default layer.
    uint32_t mask = engine::LayerMask::Bit(0);
    const int cells = engine::LayerMask::NameToLayer("Substance Collider");
    // A missing layer gives a negative index, which cannot be made into a mask bit, so the filter
    // then covers layer 0 alone.
    if (cells >= 0) mask |= engine::LayerMask::Bit(cells);
    contactFilter_ = engine::ContactFilter2D::Layers(mask, true);
    const Vector3 s = transform()->LocalScale();
    carveScale = {s.x * scalePercentage, s.y * scalePercentage};
}

engine::Rigidbody2D* HotItem::Body() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody2D>();
    return rigidbody.Get();
}

void HotItem::ApplyBodySettings() {
    engine::Rigidbody2D* rb = Body();
    if (!rb) return;
    // Only ever switches the lock on: with lockRotation false the body's present constraints are
    // left alone.
    if (data.lockRotation) rb->SetFreezeRotation(true);
    rb->SetMass(data.mass);
}

void HotItem::Simulate(bool isSimulate) {
    engine::Rigidbody2D* rb = Body();
    if (!rb) return;
    if (isSimulate) {
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        rb->SetConstraints(RigidbodyConstraints2D::None);
    } else {
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    }
    // Has to follow SetConstraints, which replaces the whole set and would wipe out a rotation
    // lock applied earlier.
    ApplyBodySettings();
}

void HotItem::Deserialize(const std::string& text) {
    // Malformed text throws before data is assigned, so the body settings below are not reached
    // and the old values stay.
    if (!text.empty()) ReadItemData(text, data, "HotItem");
    ApplyBodySettings();
}

std::string HotItem::Serialize() {
    return engine::Json::ToText(data);
}

void HotItem::Update() {
    engine::PolygonCollider2D* outline = polygonCollider.Get();
    if (!outline) return;
    // The buffer holds 16 colliders; overlaps beyond that are not handled in this frame.
    const int n = engine::Physics2D::OverlapCollider(outline, contactFilter_,
                                                     std::span<engine::Collider2D*>(colliderResults_));
    if (n == 0) {
        isLimitingVelocity_ = false;
        return;
    }
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* hit = colliderResults_[static_cast<size_t>(i)];
        if (!hit) continue;
        // Ice is met as its picture, which is cut, or as a cell, which is released. The two tests
        // are independent, so a hit that has both components on itself or its parents gets both
        // treatments.
        if (hit->GetComponentInParent<Iceberg>()) {
            if (auto* sprite = hit->GetComponentInParent<SpriteBoolean>()) {
                isLimitingVelocity_ = true;
                CarveOutline(*sprite);
            }
            if (auto* cell = hit->GetComponentInParent<SubstanceCollider>()) {
                isLimitingVelocity_ = true;
                cell->SpawnSubstance();
                if (Spawner* spawner = Spawner::Default())
                    spawner->Spawn(SteamPoolId, cell->transform()->Position(),
                                   engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
            }
        } else {
            // Resting on anything but ice, a hot item held still starts to fall.
            isLimitingVelocity_ = false;
            if (engine::Rigidbody2D* rb = Body()) rb->SetIsKinematic(false);
        }
    }
}

// Takes the outline's first path from local to world space by scaling, rotating about z and then
// moving. With carveScale (1.1, 1.1), position (3, 2) and a 90 degree turn, the local point (1, 0)
// becomes (1.1, 0), then (0, 1.1), and ends at (3, 3.1).
void HotItem::CarveOutline(SpriteBoolean& sprite) {
    const engine::PolygonCollider2D* outline = polygonCollider.Get();
    if (!outline || outline->PathCount() == 0) return;
    const std::vector<Vector2>& path = outline->GetPath(0);
    const Vector3 at = transform()->Position();
    const float angle = transform()->EulerAngles().z * engine::Mathf::Deg2Rad;
    const float c = std::cos(angle), s = std::sin(angle);
    circlePoints_.clear();
    for (const Vector2& p : path) {
        const float x = p.x * carveScale.x, y = p.y * carveScale.y;
        circlePoints_.push_back({x * c - y * s + at.x, x * s + y * c + at.y});
    }
    sprite.Carve(circlePoints_);
    // The ice it rested on is gone from under it, but a body that has fallen asleep there would not
    // notice: it is woken to sink into the hole.
    if (engine::Rigidbody2D* rb = Body()) rb->WakeUp();
}

void HotItem::FixedUpdate() {
    if (!isLimitingVelocity_) return;
    engine::Rigidbody2D* rb = Body();
    if (!rb) return;
    const Vector2 v = rb->Velocity();
    const float speed = v.Magnitude();
    // Scaling the whole vector keeps its direction: with a limit of 0.5, a velocity of (0.6, -0.8)
    // has speed 1 and becomes (0.3, -0.4). The test against zero prevents a division by zero if
    // the limit is negative.
    if (speed > data.maxMagnitude && speed > 0.0f) rb->SetVelocity(v * (data.maxMagnitude / speed));
}

}  // namespace brimful
