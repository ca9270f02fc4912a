#include "game/water/WaterDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"
#include "game/water/WaterDrop.h"

namespace brimful {

void WaterDestroyer::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->GetComponent<WaterDrop>()) return;
    Spawner* spawner = Spawner::Default();
    if (spawner && go->GetComponent<Spawnable>()) {
        spawner->Unspawn(go);
    } else {
        // A drop made outside any pool has nowhere to go back to; it is switched off all the same.
        go->SetActive(false);
    }
}

}  // namespace brimful
