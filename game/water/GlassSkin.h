#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace engine {
class Sprite;
}

namespace brimful {

// What a glass wears: the outline picture with its tint, the four face pictures and the idle and happy
// effects (either may be none). The glass skins of the cosmetics catalogue dress glasses through this;
// until the catalogue is there, every glass wears the default skin.
struct GlassSkin {
    std::shared_ptr<engine::Sprite> glass;
    engine::Color color = engine::Color::White();
    std::shared_ptr<engine::Sprite> faceSadEyesOpened;
    std::shared_ptr<engine::Sprite> faceSadEyesClosed;
    std::shared_ptr<engine::Sprite> faceExcited;
    std::shared_ptr<engine::Sprite> faceHappy;
    engine::Prefab fxIdle;
    engine::Prefab fxHappy;

    // The default skin: "glass_outline" and the faces "Water_emote_boy-01" (waiting, eyes open), "-02"
    // (eyes closed), "-03" (excited) and "-04" (happy). Loaded once and shared.
    static const GlassSkin& Default();
};

}  // namespace brimful
