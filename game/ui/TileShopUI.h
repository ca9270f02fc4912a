#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Sprite;
}

namespace brimful {

class CosmeticGlass;

// One tile of the shop: a glass skin's outline with its waiting face, and exactly one of three groups
// under it: the coin price, the video badge, or the Use/Used button (with a tick on the skin worn).
// Pressing the tile hands its skin to the shop.
class TileShopUI : public engine::Component {
public:
    BRIMFUL_COMPONENT(TileShopUI)

    // Which group a tile shows.
    enum class State { Used, Use, WatchAds, Coin };

    // --- set in the scene ---
    // Kept for the scene's own use; the tile reads its skin's price.
    int price = 0;
    engine::Handle<engine::Image> face;
    engine::Handle<engine::Image> outline;
    engine::Handle<engine::RectTransform> rectTransformCoin;
    engine::Handle<engine::Text> tmpCoin;
    engine::Handle<engine::RectTransform> rectTransformWatchAds;
    engine::Handle<engine::Text> tmpWatchAds;
    engine::Handle<engine::RectTransform> rectTransformEquip;
    engine::Handle<engine::Text> tmpEquip;
    engine::Handle<engine::Image> imageCheck;
    // The tile's button; a press calls OnClick.
    engine::Handle<engine::Button> button;
    // The plate of the equip group and its two looks.
    engine::Handle<engine::Image> imageEquip;
    std::shared_ptr<engine::Sprite> spriteUse;
    std::shared_ptr<engine::Sprite> spriteUsed;
    // Screen pixels per canvas unit, and the canvas size the outline and face are drawn at: the
    // pictures are rasterised at the pixel size they are shown at.
    float pixelsPerUnit = 1.0f;
    engine::Vector2 outlineSize{169.0f, 208.0f};
    engine::Vector2 faceSize{104.0f, 62.0f};

    // Shows glass and calls onClick with it when the tile is pressed.
    void Initialize(const CosmeticGlass& glass, std::function<void(const CosmeticGlass&)> onClick);
    // Shows the group of the skin's state now.
    void UpdateUI();
    // The coin group with the price.
    void ShowCoin(int coin);
    // The equip group: "Used" with the tick, or "Use" without it.
    void ShowEquip(bool isEquip);
    // The video badge group.
    void ShowWatchAds();
    // The tile's button: hands the skin to onClick.
    void OnClick();

    // The face and outline pictures of a skin as a tile with these settings shows them. The pictures
    // stay in the texture cache once loaded, so the shop loads them all when it is built and its first
    // opening finds them there.
    struct Pictures {
        std::shared_ptr<engine::Sprite> face;
        std::shared_ptr<engine::Sprite> outline;
    };
    static Pictures PicturesOf(const CosmeticGlass& glass, float pixelsPerUnit, engine::Vector2 outlineSize,
                               engine::Vector2 faceSize);

    // The skin shown, or nullptr before Initialize.
    const CosmeticGlass* Glass() const { return cosmeticGlass_; }
    // The state the tile shows now (from its groups).
    State Shown() const;
    // The state a skin is in for the player now, tested in this order: worn, owned, unlocked by video,
    // sold for coins.
    static State StateOf(const CosmeticGlass& glass);

    // Binds the button to OnClick.
    void Awake() override;

private:
    // Sizes both pictures to their sprites' pixel size, in canvas units.
    void FitPictures();
    engine::Routine ResizeNextFrame();

    const CosmeticGlass* cosmeticGlass_ = nullptr;
    std::function<void(const CosmeticGlass&)> onClick_;
    engine::RoutineHandle resize_;
    bool bound_ = false;
};

}  // namespace brimful
