#include "game/water/BounceWater.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/water/WaterDrop.h"

namespace brimful {

void BounceWater::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->GetComponent<WaterDrop>()) return;
    engine::Rigidbody2D* body = collision.rigidbody;
    if (!body || collision.contactCount < 1) return;
    const engine::Vector2 v = collision.relativeVelocity;
    const float speed = v.Magnitude();
    if (speed <= 0.0f) return;
    const engine::Vector2 d = v * (1.0f / speed);
    const engine::Vector2 n = collision.GetContact(0).normal;
    const engine::Vector2 r = engine::Vector2::Reflect(d, -n);
    // Twice the incoming speed as a change of velocity: the impulse is scaled by the drop's mass (drops
    // are light, so that they do not shove glasses and props about).
    body->AddForce(r.Normalized() * (speed * 2.0f * body->Mass()), engine::ForceMode2D::Impulse);
}

}  // namespace brimful
