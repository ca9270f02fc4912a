/*
 * Collects handles to glasses, pipes and simulated components as items spawn, then sets them going
 * once the stage is ready. Glasses wake and pipes open at once, while the props wait in a
 * coroutine. Handles are tested again at use, so an item destroyed in between is skipped. The
 * spawner lives from Awake to OnDestroy.
 */
#include "tools/level/PlayFlow.h"

#include "engine/core/GameObject.h"
#include "game/items/ISimulate.h"
#include "game/items/SleepStart.h"
#include "game/util/Spawner.h"
#include "game/water/Glass.h"
#include "game/water/PipeMix.h"
#include "game/water/WaterTemplates.h"

namespace brimful {

void PlayFlow::Awake() {
    spawner_ = std::make_unique<Spawner>(transform());
    spawner_->SetAsDefault();
    WaterTemplates::AddPools(*spawner_);
}

void PlayFlow::OnDestroy() {
    if (spawner_) spawner_->Dispose();
    spawner_.reset();
}

void PlayFlow::OnItemSpawned(Item* item) {
    if (!item) return;
    if (auto* glass = item->GetComponent<Glass>()) glasses.emplace_back(glass);
    if (auto* pipe = item->GetComponent<PipeMix>()) pipes.emplace_back(pipe);
    for (ISimulate* prop : item->gameObject()->GetComponents<ISimulate>())
        if (auto* component = dynamic_cast<engine::Component*>(prop)) dynamicItems.emplace_back(component);
}

void PlayFlow::OnReady() {
    PipeMix::ClearWaters();
    for (auto& glass : glasses)
        if (glass && glass->sleepStart) glass->sleepStart->Simulate();
    for (auto& pipe : pipes)
        if (pipe) pipe->Open();
    StartCoroutine(Release());
}

engine::Routine PlayFlow::Release() {
    co_await engine::Wait::Frames(2);
    // The list holds plain components, so the interface is recovered by a cast, which also gives
    // null when the component is gone.
    for (auto& handle : dynamicItems)
        if (auto* prop = dynamic_cast<ISimulate*>(handle.Get())) prop->Simulate(true);
    released_ = true;
}

}  // namespace brimful
