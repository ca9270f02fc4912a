/*
 * Switches a prop between a frozen kinematic body and a free dynamic one; the stored rotation lock
 * is read only in Simulate, so data loaded after a call takes effect at the next one.
 */
#include "game/items/DynamicItem.h"

#include "engine/json/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/ItemData.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(DynamicItem::Data, lockRotation)

using engine::RigidbodyConstraints2D;
using engine::RigidbodyType2D;

void DynamicItem::Awake() {
    Body();
}

engine::Rigidbody2D* DynamicItem::Body() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody2D>();
    return rigidbody.Get();
}

void DynamicItem::Simulate(bool isSimulate) {
    engine::Rigidbody2D* rb = Body();
    if (!rb) return;
    if (isSimulate) {
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        rb->SetConstraints(RigidbodyConstraints2D::None);
    } else {
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetConstraints(RigidbodyConstraints2D::FreezePosition | RigidbodyConstraints2D::FreezeRotation);
    }
    // Has to come after SetConstraints, since releasing the body sets None, which would clear a
    // rotation freeze applied earlier.
    if (data.lockRotation) rb->SetFreezeRotation(true);
}

void DynamicItem::Deserialize(const std::string& text) {
    if (!text.empty()) ReadItemData(text, data, "DynamicItem");
}

std::string DynamicItem::Serialize() {
    return engine::Json::ToText(data);
}

}  // namespace brimful
