#include "tools/level/PlayFlow.h"

#include "engine/core/GameObject.h"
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
    // No item kind waits to be released into the simulation yet; the step keeps the main flow's timing.
    released_ = true;
}

}  // namespace brimful
