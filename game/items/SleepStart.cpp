#include "game/items/SleepStart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace brimful {

void SleepStart::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    // Woken before the scene started (a flow that readies its level at once): stay awake.
    if (rb && !woken_) rb->SetIsKinematic(true);
}

void SleepStart::Simulate() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    woken_ = true;
    if (rb) rb->SetIsKinematic(false);
}

}  // namespace brimful
