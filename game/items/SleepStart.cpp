#include "game/items/SleepStart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace brimful {

void SleepStart::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetIsKinematic(true);
}

void SleepStart::Simulate() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetIsKinematic(false);
}

}  // namespace brimful
