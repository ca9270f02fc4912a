#pragma once

#include <cstdint>
#include <string>

namespace brimful {

// The player configuration of the publisher kit's remote configuration, copied in by field name.
struct PlayerConfig {
    // A/B test group: "0" (default), "a" or "b".
    std::string group = "0";
    // Where the level-end interstitial is shown: 0 when the next-level button of the result screen is
    // pressed, 1 when the win result is about to appear. Other values are replaced by 0.
    int32_t interstitialTriggerPoint = 0;
};

}  // namespace brimful
