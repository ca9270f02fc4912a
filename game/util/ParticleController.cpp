#include "game/util/ParticleController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/util/Spawner.h"

namespace brimful {

void ParticleController::OnEnable() {
    StartCoroutine(Lifetime());
}

void ParticleController::OnDisable() {
    customSpawner_ = nullptr;
    followTransform_.Reset();
    followRoutine_ = {};
}

void ParticleController::SetFollowTransform(engine::Transform* target) {
    followTransform_ = target ? target->gameObject() : nullptr;
    // One follow at a time: the newest target wins.
    if (followRoutine_) StopCoroutine(followRoutine_);
    followRoutine_ = StartCoroutine(Follow());
}

engine::Routine ParticleController::Lifetime() {
    float t = 0.0f;
    bool waited = false;
    while (t < duration) {
        t += engine::Time::DeltaTime();
        waited = true;
        co_await engine::Wait::NextFrame();
    }
    // The effect is being handed out right now (this runs inside its enabling); returning it to the
    // pool at once would give the caller an object that is already back in the bin. It goes back on the
    // next frame instead.
    if (!waited) co_await engine::Wait::NextFrame();
    Spawner* spawner = customSpawner_ ? customSpawner_ : Spawner::Default();
    if (!spawner) {
        engine::Log::Error("The effect " + gameObject()->Name() + " has no spawner to return to");
        co_return;
    }
    spawner->Unspawn(gameObject());
}

engine::Routine ParticleController::Follow() {
    engine::GameObject* target = followTransform_.Get();
    if (!target || !target->ActiveInHierarchy()) {
        followTransform_.Reset();
        co_return;
    }
    while (true) {
        co_await engine::Wait::EndOfFrame();
        target = followTransform_.Get();
        if (!target || !target->ActiveInHierarchy()) {
            followTransform_.Reset();
            co_return;
        }
        transform()->SetPosition(target->transform()->Position());
    }
}

}  // namespace brimful
