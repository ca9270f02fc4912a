/*
 * Keeps one process-wide initialised flag in a function-local static; each Initialize call writes
 * a log event, even a repeated one.
 */
#include "game/kits/SocialKit.h"

#include "game/kits/KitLog.h"

namespace brimful {
namespace {
bool& Initialized() {
    static bool initialized = false;
    return initialized;
}
}  // namespace

void SocialKit::Initialize() {
    Initialized() = true;
    KitLog::Write("Social", "initialize");
}

bool SocialKit::IsInitialized() {
    return Initialized();
}

void SocialKit::Reset() {
    Initialized() = false;
}

}  // namespace brimful
