/*
 * Keeps a prop's body static: a simulate call looks the body up if needed and ignores the flag it
 * gets.
 */
#include "game/items/StaticItem.h"

#include "engine/physics/Rigidbody2D.h"

namespace brimful {

void StaticItem::Awake() {
    if (!rigidbody2D) rigidbody2D = GetComponent<engine::Rigidbody2D>();
}

void StaticItem::Simulate(bool) {
    if (!rigidbody2D) rigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (rigidbody2D) rigidbody2D->SetBodyType(engine::RigidbodyType2D::Static);
}

}  // namespace brimful
