/*
 * Keeps a hinge and its pin picture on the pivot stored in the level data. Loading, validation and
 * Start all end in ApplyPivot, which works from the item's current pose, so it must run again
 * after the item is moved by its transform.
 */
#include "game/items/RotatingDynamicItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/ItemData.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(RotatingDynamicItem::Data, pivot)

void RotatingDynamicItem::Awake() {
    if (!hingeJoint) hingeJoint = GetComponent<engine::HingeJoint2D>();
}

void RotatingDynamicItem::Start() {
    ApplyPivot();
}

void RotatingDynamicItem::Deserialize(const std::string& text) {
    if (text.empty()) return;
    ReadItemData(text, data, "RotatingDynamicItem");
    OnValidate();
}

std::string RotatingDynamicItem::Serialize() {
    return engine::Json::ToText(data);
}

void RotatingDynamicItem::OnValidate() {
    Item::OnValidate();
    ApplyPivot();
}

void RotatingDynamicItem::ApplyPivot() {
    if (!hingeJoint) hingeJoint = GetComponent<engine::HingeJoint2D>();
    if (engine::HingeJoint2D* hinge = hingeJoint.Get()) {
        // The joint is made from the body's pose: carry a placement set since the last step into it first.
        engine::Physics2D::SyncTransforms();
        const engine::Vector2 pivot = data.pivot;
        const engine::Vector3 world = transform()->TransformPoint({pivot.x, pivot.y, 0.0f});
        // Without a connected body the anchor stays a world point: an unturned, unscaled item at
        // (2, 1) with pivot (0.5, 0) gives (2.5, 1).
        engine::Vector2 connected{world.x, world.y};
        if (engine::Rigidbody2D* other = hinge->ConnectedBody()) {
            const engine::Vector3 local = other->transform()->InverseTransformPoint(world);
            connected = {local.x, local.y};
        }
        // Both anchors must name the same point, or the joint would pull the body away from where
        // it was placed.
        hinge->SetAnchor(pivot);
        hinge->SetConnectedAnchor(connected);
    }
    if (engine::GameObject* pin = spriteObject.Get())
        pin->transform()->SetLocalPosition({data.pivot.x, data.pivot.y, 0.0f});
}

}  // namespace brimful
