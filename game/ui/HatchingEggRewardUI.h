#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/Reward.h"

namespace engine {
class Sprite;
}

namespace brimful {

// One reward tile of the egg hatching screen: a thumbnail of what the reward is (a coin, a hint bulb, or
// a glass skin's outline with its sad face) above its amount.
class HatchingEggRewardUI : public engine::Component {
public:
    BRIMFUL_COMPONENT(HatchingEggRewardUI)

    // The glass outline is shown at this share of its picture's pixel size.
    static constexpr float GlassSizeMultiplier = 0.4f;
    // The pixel size a glass outline is drawn at before that share (its picture's own proportions).
    static constexpr float GlassPicturePixelsWide = 325.0f;
    static constexpr float GlassPicturePixelsHigh = 400.0f;
    // The sad face's size against the outline's.
    static constexpr float GlassFaceShare = 0.72f;

    // Which thumbnail DisplayThumbnail shows.
    static constexpr int ThumbnailDefault = 1;
    static constexpr int ThumbnailPowerup = 2;
    static constexpr int ThumbnailGlass = 3;

    // --- set in the scene ---
    // What the tile scales in (the tile itself) holds: everything but the tile's plate.
    engine::Handle<engine::RectTransform> rectContentsContainer;
    engine::Handle<engine::Image> imageDefaultThumbnail;
    engine::Handle<engine::Image> imagePowerupThumbnail;
    engine::Handle<engine::RectTransform> rectGlassThumbnail;
    engine::Handle<engine::Image> imageGlassOutlineThumbnail;
    engine::Handle<engine::Image> imageGlassColorThumbnail;
    engine::Handle<engine::Image> imageGlassFaceThumbnail;
    engine::Handle<engine::Text> textAmount;
    std::shared_ptr<engine::Sprite> spriteRewardCoinsThumbnail;
    std::shared_ptr<engine::Sprite> spriteRewardHintThumbnail;

    // The reward shown.
    Reward reward;

    // Shows the reward: a glass skin's outline and sad face for a glass cosmetic, the coin or the hint
    // picture at its own pixel size for coins or hints, and in every case the amount.
    void Initialize(const Reward& reward);
    // Shows one thumbnail and hides the others: ThumbnailDefault, ThumbnailPowerup or ThumbnailGlass
    // (any other value hides all three).
    void DisplayThumbnail(int type);
};

}  // namespace brimful
