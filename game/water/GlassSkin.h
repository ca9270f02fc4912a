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

class CosmeticGlass;

// What a glass wears: the outline picture with its tint, the four face pictures and the idle and happy
// effects (either may be none), loaded from a glass skin of the cosmetics catalogue at the glass's size.
struct GlassSkin {
    std::shared_ptr<engine::Sprite> glass;
    engine::Color color = engine::Color::White();
    std::shared_ptr<engine::Sprite> faceSadEyesOpened;
    std::shared_ptr<engine::Sprite> faceSadEyesClosed;
    std::shared_ptr<engine::Sprite> faceExcited;
    std::shared_ptr<engine::Sprite> faceHappy;
    engine::Prefab fxIdle;
    engine::Prefab fxHappy;

    // The pictures of a catalogue skin at the level glass's size (an outline with ornaments reaches past
    // the glass's box), loaded once per skin and shared.
    static const GlassSkin& Of(const CosmeticGlass& glass);
};

}  // namespace brimful
