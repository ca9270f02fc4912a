/*
 * Limits how often the platform's haptic tick fires by comparing unscaled time with that of the
 * last accepted call.
 */
#include "game/services/HapticManager.h"

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"

namespace brimful {

HapticManager::HapticManager() = default;

bool HapticManager::Execute(float power) {
    // Written as a negation so that NaN is refused too.
    if (!(power > 0.0f)) return false;
    double now = engine::Time::UnscaledTime();
    if (now - lastTaptic_ < MinInterval) return false;
    lastTaptic_ = now;
    engine::PlatformServices::HapticTick();
    return true;
}

}  // namespace brimful
