/*
 * Ties the water item builders to their resource paths and supplies the drop pool; Register comes
 * first, since AddPools loads the drop by the path registered there.
 */
#include "game/water/WaterTemplates.h"

#include <string>

#include "engine/core/Resources.h"
#include "game/util/Spawner.h"
#include "game/water/GlassTemplate.h"
#include "game/water/WaterDropTemplate.h"

namespace brimful {

void WaterTemplates::Register() {
    engine::Resources::Register(WaterDropTemplate::Path, &WaterDropTemplate::Build);
    engine::Resources::Register(GlassTemplate::Path, &GlassTemplate::Build);
}

void WaterTemplates::AddPools(Spawner& spawner) {
    spawner.AddPool(WaterDropTemplate::PoolId, engine::Resources::Load(WaterDropTemplate::Path));
}

}  // namespace brimful
