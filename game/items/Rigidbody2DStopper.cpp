/*
 * Enabling puts the object's body into the simulation; each update then compares its height with
 * KillHeight and retires it once it is below. Enabling the component again starts the watch over.
 */
#include "game/items/Rigidbody2DStopper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/util/Spawner.h"

namespace brimful {

void Rigidbody2DStopper::OnEnable() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetSimulated(true);
}

void Rigidbody2DStopper::Update() {
    engine::Rigidbody2D* body = rb.Get();
    if (!body || !Enabled()) return;
    // A body exactly at KillHeight still counts as inside.
    if (body->Position().y >= KillHeight) return;
    body->SetSimulated(false);
    SetEnabled(false);
    onDisabled.Invoke();
    // When both flags are set, destroying wins and the spawner is not asked.
    if (destroyOnDisabled) {
        engine::Destroy(gameObject());
    } else if (unSpawnOnDisabled) {
        if (Spawner* spawner = Spawner::Default())
            spawner->Unspawn(gameObject());
        else
            engine::Log::Error("Rigidbody2DStopper on " + gameObject()->Name() +
                               ": no spawner to give the object back to");
    }
}

void Rigidbody2DStopper::OnDestroy() {
    onDisabled.Clear();
}

}  // namespace brimful
