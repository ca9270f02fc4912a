/*
 * Turns a glass skin into a shop tile: two pictures rasterised for the screen, and one group of
 * widgets chosen from what the player wears and owns. Initialize stores the skin and callback,
 * loads and sizes the pictures and calls UpdateUI, which maps StateOf to one of the Show methods.
 * Nothing here watches the wallet or wardrobe, so UpdateUI has to be called again after a purchase
 * or a change of skin. A press goes from the button bound in Awake through OnClick to the stored
 * callback.
 */
#include "game/ui/TileShopUI.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/util/Art.h"

namespace brimful {

namespace {

void SetShown(const engine::Handle<engine::RectTransform>& group, bool shown) {
    if (engine::RectTransform* rt = group.Get()) rt->gameObject()->SetActive(shown);
}

bool IsShown(const engine::Handle<engine::RectTransform>& group) {
    const engine::RectTransform* rt = group.Get();
    return rt && rt->gameObject()->ActiveSelf();
}

}  // namespace

TileShopUI::Pictures TileShopUI::PicturesOf(const CosmeticGlass& glass, float pixelsPerUnit,
                                            engine::Vector2 outlineSize, engine::Vector2 faceSize) {
    // The loaders speak world units of Art::PixelsPerUnit pixels; the pictures are wanted at the pixels
    // they cover on the screen.
    const float toUnits = pixelsPerUnit / Art::PixelsPerUnit;
    // With 2 screen pixels per canvas unit, a face 104 units wide is requested as 208 pixels,
    // expressed in the loader's units.
    return {glass.LoadFaceSadEyesOpenedSprite(faceSize.x * toUnits, faceSize.y * toUnits),
            glass.LoadGlassSprite(outlineSize.x * toUnits, outlineSize.y * toUnits)};
}

TileShopUI::State TileShopUI::StateOf(const CosmeticGlass& glass) {
    // The worn skin comes before the ownership test, which would report it as merely Use if it is
    // owned too. A price of -1 marks a skin unlocked by video; ownership is tested before it, so
    // an unlocked one shows Use and not the badge again.
    if (Cosmetics::GetUsedGlass().Id() == glass.Id()) return State::Used;
    if (Cosmetics::HasItem(Cosmetics::Type::Glass, glass.Id())) return State::Use;
    if (glass.GetPrice() == -1) return State::WatchAds;
    return State::Coin;
}

void TileShopUI::Awake() {
    // A second Awake must not add a second listener, or one press would call OnClick twice. The
    // flag is set only once a button was found, so a call without one leaves binding open.
    if (bound_) return;
    if (engine::Button* b = button.Get()) {
        engine::Handle<TileShopUI> self(this);
        b->onClick().AddListener([self] {
            if (TileShopUI* tile = self.Get()) tile->OnClick();
        });
        bound_ = true;
    }
}

void TileShopUI::Initialize(const CosmeticGlass& glass, std::function<void(const CosmeticGlass&)> onClick) {
    // Only the address is kept, so the skin must outlive the tile's use of it.
    cosmeticGlass_ = &glass;
    onClick_ = std::move(onClick);
    Pictures pictures = PicturesOf(glass, pixelsPerUnit, outlineSize, faceSize);
    if (engine::Image* image = face.Get()) image->SetSprite(std::move(pictures.face));
    if (engine::Image* image = outline.Get()) {
        image->SetSprite(std::move(pictures.outline));
        image->SetColor(glass.color);
    }
    FitPictures();
    UpdateUI();
    // The pictures are sized again a frame later, once the tile has its place in the grid.
    if (resize_) StopCoroutine(resize_);
    // Stopping the pending routine first keeps a quick second Initialize from leaving two of them
    // running.
    resize_ = StartCoroutine(ResizeNextFrame());
}

engine::Routine TileShopUI::ResizeNextFrame() {
    co_await engine::Wait::NextFrame();
    FitPictures();
    // Cleared so that a later Initialize does not try to stop a routine that has already ended.
    resize_ = {};
}

void TileShopUI::FitPictures() {
    for (engine::Image* image : {face.Get(), outline.Get()}) {
        if (!image || !image->GetSprite() || !image->GetSprite()->texture()) continue;
        const engine::Rect r = image->GetSprite()->rect();
        // A scale of zero or less falls back to 1 to keep the division valid. At 2 pixels per
        // unit, a picture 338 pixels wide becomes 169 canvas units.
        const float scale = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
        image->GetRectTransform()->SetSizeDelta({r.width / scale, r.height / scale});
    }
}

void TileShopUI::UpdateUI() {
    if (!cosmeticGlass_) return;
    switch (StateOf(*cosmeticGlass_)) {
        case State::Used:
            ShowEquip(true);
            break;
        case State::Use:
            ShowEquip(false);
            break;
        case State::WatchAds:
            ShowWatchAds();
            break;
        case State::Coin:
            ShowCoin(cosmeticGlass_->GetPrice());
            break;
    }
}

void TileShopUI::ShowCoin(int coin) {
    SetShown(rectTransformCoin, true);
    SetShown(rectTransformWatchAds, false);
    SetShown(rectTransformEquip, false);
    if (engine::Text* label = tmpCoin.Get()) label->SetText(std::to_string(coin));
    if (engine::Image* tick = imageCheck.Get()) tick->gameObject()->SetActive(false);
}

void TileShopUI::ShowEquip(bool isEquip) {
    SetShown(rectTransformCoin, false);
    SetShown(rectTransformWatchAds, false);
    SetShown(rectTransformEquip, true);
    if (engine::Text* label = tmpEquip.Get()) label->SetText(isEquip ? "Used" : "Use");
    if (engine::Image* plate = imageEquip.Get()) {
        const std::shared_ptr<engine::Sprite>& look = isEquip ? spriteUsed : spriteUse;
        // Without a sprite for this look the plate keeps the one it has.
        if (look) plate->SetSprite(look);
    }
    if (engine::Image* tick = imageCheck.Get()) tick->gameObject()->SetActive(isEquip);
}

void TileShopUI::ShowWatchAds() {
    SetShown(rectTransformCoin, false);
    SetShown(rectTransformWatchAds, true);
    SetShown(rectTransformEquip, false);
    if (engine::Image* tick = imageCheck.Get()) tick->gameObject()->SetActive(false);
}

void TileShopUI::OnClick() {
    if (cosmeticGlass_ && onClick_) onClick_(*cosmeticGlass_);
}

TileShopUI::State TileShopUI::Shown() const {
    if (IsShown(rectTransformEquip)) {
        const engine::Text* label = tmpEquip.Get();
        // The label's text is what tells worn from owned here, so this string must stay equal to
        // the one ShowEquip writes. With neither the equip nor the video group on, the answer is
        // Coin.
        return label && label->GetText() == "Used" ? State::Used : State::Use;
    }
    if (IsShown(rectTransformWatchAds)) return State::WatchAds;
    return State::Coin;
}

}  // namespace brimful
