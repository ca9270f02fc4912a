#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace brimful {

// The pictures of one egg kind on the hatching screen: the whole egg and the two shell halves it cracks
// into. The screen keeps one per kind, indexed by the egg's type (normal 0, golden 1).
struct SurpriseEggAsset {
    std::shared_ptr<engine::Sprite> spriteFull;
    std::shared_ptr<engine::Sprite> spriteHalfTop;
    std::shared_ptr<engine::Sprite> spriteHalfBottom;
};

}  // namespace brimful
