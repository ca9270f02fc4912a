#include "game/app/ShellLevelSpawner.h"

#include "game/drawing/DrawingTemplates.h"
#include "game/util/Spawner.h"
#include "game/water/WaterTemplates.h"

namespace brimful {

ShellLevelSpawner::ShellLevelSpawner() = default;
ShellLevelSpawner::~ShellLevelSpawner() = default;

void ShellLevelSpawner::Awake() {
    spawner_ = std::make_unique<Spawner>(transform());
    spawner_->SetAsDefault();
    WaterTemplates::AddPools(*spawner_);
    DrawingTemplates::AddPools(*spawner_);
}

void ShellLevelSpawner::OnDestroy() {
    // Dispose leaves the default slot alone unless it is this spawner.
    if (spawner_) spawner_->Dispose();
    spawner_.reset();
}

}  // namespace brimful
