#include "game/ui/ResultScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonEx.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/ResultConfetti.h"
#include "game/ui/TextShadow.h"
#include "game/ui/UIResultController.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using namespace engine;

namespace {

const Color kCream = Color::FromBytes(255, 246, 214);

// Screen pixels per canvas unit, set when the screen is built. Pictures are rasterised at the pixel size
// they are drawn at, so that the software renderer copies them pixel for pixel instead of scaling them
// every frame.
float g_pixelsPerUnit = 1.0f;

// A picture drawn at w × h canvas units, shared by every image that shows it at that size.
std::shared_ptr<Sprite> Picture(std::string_view name, int units_w, int units_h) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(units_w) * g_pixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(units_h) * g_pixelsPerUnit)));
    return UiBuilder::Picture(name, w, h);
}

// A picture drawn at w × h canvas units and always at the same opacity, with that opacity baked into its
// own copy of the pixels: a tinted draw costs the software renderer more than twice an untinted one.
std::shared_ptr<Sprite> FadedPicture(std::string_view name, int units_w, int units_h, float alpha) {
    std::shared_ptr<Sprite> shared = Picture(name, units_w, units_h);
    // Without the picture there is nothing to fade.
    const Texture* source = shared ? shared->texture().get() : nullptr;
    if (!source) return shared;
    std::shared_ptr<Texture> faded = Texture::Create(source->Width(), source->Height());
    faded->SetName(source->Name() + " (faded)");
    const Color32* in = source->Pixels();
    Color32* out = faded->Pixels();
    const size_t count = static_cast<size_t>(source->Width()) * static_cast<size_t>(source->Height());
    for (size_t i = 0; i < count; ++i) {
        out[i] = in[i];
        out[i].a = Color::ToByte(static_cast<float>(in[i].a) / 255.0f * alpha);
    }
    faded->Apply();
    return Sprite::Create(faded);
}

// The backdrop with the rays laid over it at their place, in one opaque picture, when the screen has the
// reference proportions (the backdrop drawn pixel for pixel and the rays on whole pixels): one copy a
// frame instead of a copy and a large blend. nullptr when it does not fit; the rays are drawn on their own.
std::shared_ptr<Sprite> BackdropWithRays(float raysFromTop, float raysSize, float alpha) {
    const float screenW = static_cast<float>(engine::Screen::Width());
    const float screenH = static_cast<float>(engine::Screen::Height());
    const int w = static_cast<int>(std::lround(1080.0f * g_pixelsPerUnit));
    const int h = static_cast<int>(std::lround(1920.0f * g_pixelsPerUnit));
    const float left = (1080.0f - raysSize) * 0.5f * g_pixelsPerUnit;
    const float top = (raysFromTop - raysSize * 0.5f) * g_pixelsPerUnit;
    const float size = raysSize * g_pixelsPerUnit;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    if (std::fabs(screenW - static_cast<float>(w)) > 0.5f ||
        std::fabs(screenH - static_cast<float>(h)) > 0.5f || !whole(left) || !whole(top) || !whole(size))
        return nullptr;
    std::shared_ptr<Sprite> back = Picture("result_backdrop", 1080, 1920);
    std::shared_ptr<Sprite> rays =
        Picture("result_rays", static_cast<int>(raysSize), static_cast<int>(raysSize));
    const Texture* b = back ? back->texture().get() : nullptr;
    const Texture* r = rays ? rays->texture().get() : nullptr;
    if (!b || !r || b->Width() != w || b->Height() != h) return nullptr;
    std::shared_ptr<Texture> both = Texture::Create(w, h);
    both->SetName(b->Name() + " (with rays)");
    std::copy(b->Pixels(), b->Pixels() + static_cast<size_t>(w) * static_cast<size_t>(h), both->Pixels());
    const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
    // Rows are kept bottom first: the rays' top row lies y0 rows below the picture's top.
    for (int y = 0; y < r->Height(); ++y) {
        const int py = h - 1 - (y0 + (r->Height() - 1 - y));
        if (py < 0 || py >= h) continue;
        for (int x = 0; x < r->Width(); ++x) {
            const int px = x0 + x;
            if (px < 0 || px >= w) continue;
            const Color32 over = r->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(r->Width()) + x];
            Color32& under = both->Pixels()[static_cast<size_t>(py) * static_cast<size_t>(w) + px];
            const float a = static_cast<float>(over.a) / 255.0f * alpha;
            auto mix = [a](uint8_t o, uint8_t u) {
                return static_cast<uint8_t>(
                    std::lround(static_cast<float>(o) * a + static_cast<float>(u) * (1 - a)));
            };
            under = {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), under.a};
        }
    }
    both->Apply();
    return Sprite::Create(both);
}

// A rectangle anchored at one point of its parent and placed there by its pivot.
RectTransform* At(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  Vector2 pivot = {0.5f, 0.5f}) {
    return UiBuilder::At(name, parent, anchor, position, size, pivot);
}

Image* AddPicture(RectTransform* rt, std::string_view picture, bool raycast = false) {
    const Vector2 size = rt->Size();
    return UiBuilder::AddImage(rt, Picture(picture, static_cast<int>(size.x), static_cast<int>(size.y)),
                               raycast);
}

Image* PictureAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                 std::string_view picture, Vector2 pivot = {0.5f, 0.5f}) {
    return AddPicture(At(name, parent, anchor, position, size, pivot), picture);
}

// A pill button with a label (and optionally an icon on its left): the placement is scaled in by the
// timeline, the body takes the pointer.
ButtonEx* PillButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                     std::string_view body, const std::string& text, float textSize,
                     RectTransform** placement) {
    RectTransform* place = At(name, parent, {0.5f, 0.0f}, position, size);
    *placement = place;
    Image* plate = AddPicture(place, body, true);
    RectTransform* area = UiBuilder::Fill("Text Area", place->transform());
    area->SetOffsetMin({0, 14});
    TextShadow::CreateLabel("Label", area->transform(), text, textSize, Color::White(), 5.0f);
    auto* button = place->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    return button;
}

ButtonEx* RoundButton(const std::string& name, Transform* parent, Vector2 position, std::string_view body,
                      std::string_view icon, RectTransform** placement) {
    constexpr float kSize = 170.0f;
    RectTransform* place = At(name, parent, {0.5f, 0.0f}, position, {kSize, kSize});
    *placement = place;
    Image* plate = AddPicture(place, body, true);
    PictureAt("Icon", place->transform(), {0.5f, 0.5f}, {0, 6}, {kSize, kSize}, icon);
    auto* button = place->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    return button;
}

// One egg row of the progress panel: the egg, the trough with its filled bar, and the label on the bar.
void EggBar(Transform* panel, float y, std::string_view egg, std::string_view fill, Image** bar,
            Text** label) {
    constexpr Vector2 kBar{560, 74};
    RectTransform* trough = At("Bar", panel, {0.5f, 0.5f}, {60, y}, kBar);
    AddPicture(trough, "result_bar_back");
    RectTransform* fillArea = UiBuilder::Fill("Fill", trough->transform());
    fillArea->SetOffsetMin({10, 10});
    fillArea->SetOffsetMax({-10, -10});
    auto* image = fillArea->gameObject()->AddComponent<Image>();
    image->SetSprite(Picture(fill, static_cast<int>(kBar.x - 20), static_cast<int>(kBar.y - 20)));
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.0f);
    image->SetRaycastTarget(false);
    *bar = image;
    RectTransform* area = UiBuilder::Fill("Amount", trough->transform());
    area->SetOffsetMin({0, 4});
    *label = TextShadow::CreateLabel("Label", area->transform(), "0/5", 46, Color::White(), 4.0f);
    PictureAt("Egg", panel, {0.5f, 0.5f}, {-300, y + 4}, {96, 111}, egg);
}

}  // namespace

UIResultController* ResultScreen::Create() {
    RectTransform* root = RectTransform::CreateObject("Result Screen");
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    g_pixelsPerUnit = scaler->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    root->gameObject()->AddComponent<GraphicRaycaster>();
    Transform* top = root->transform();

    // The screen is built whole first and its controller added last, so that it wakes with every piece
    // in place.
    RectTransform* backdrop = UiBuilder::Fill("Backdrop", top);
    auto* back = backdrop->gameObject()->AddComponent<Image>();
    // It takes every press, so that nothing behind the screen is reached.
    back->SetRaycastTarget(true);

    // --- the trophy on its rays, between the leaves ---
    constexpr float kTrophyY = -780.0f;
    constexpr float kRaysAlpha = 0.55f;
    if (std::shared_ptr<Sprite> both = BackdropWithRays(-kTrophyY, 1000, kRaysAlpha)) {
        back->SetSprite(both);
    } else {
        back->SetSprite(Picture("result_backdrop", 1080, 1920));
        RectTransform* rays = At("Rays", top, {0.5f, 1.0f}, {0, kTrophyY}, {1000, 1000});
        auto* raysImage = rays->gameObject()->AddComponent<Image>();
        raysImage->SetSprite(FadedPicture("result_rays", 1000, 1000, kRaysAlpha));
        raysImage->SetRaycastTarget(false);
    }

    // The leaves grow from their stems, low beside the trophy's foot, and swing up into place.
    RectTransform* leafLeft =
        At("Leaf Left", top, {0.5f, 1.0f}, {-90, kTrophyY - 210}, {300, 420}, {1.0f, 0.0f});
    Image* leafLeftImage = AddPicture(leafLeft, "result_leaf_left");
    RectTransform* leafRight =
        At("Leaf Right", top, {0.5f, 1.0f}, {90, kTrophyY - 210}, {300, 420}, {0.0f, 0.0f});
    Image* leafRightImage = AddPicture(leafRight, "result_leaf_right");
    RectTransform* trophy = At("Trophy", top, {0.5f, 1.0f}, {0, kTrophyY}, {440, 480});
    AddPicture(trophy, "result_trophy");

    // --- the banner and its white flash ---
    RectTransform* bannerGroup = At("Banner", top, {0.5f, 1.0f}, {0, -380}, {920, 250});
    auto* bannerAlpha = bannerGroup->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* banner = UiBuilder::Fill("Complete", bannerGroup->transform());
    Image* bannerImage = AddPicture(banner, "result_banner");
    RectTransform* bannerText = UiBuilder::Fill("Text Area", banner->transform());
    bannerText->SetOffsetMin({0, 70});
    bannerText->SetOffsetMax({0, -20});
    TextShadow::CreateLabel("Label", bannerText->transform(), "COMPLETE!", 92, kCream, 7.0f);
    RectTransform* flash = UiBuilder::Fill("Flash", bannerGroup->transform());
    Image* flashImage = AddPicture(flash, "result_banner_flash");

    RectTransform* levelArea = At("Level", top, {0.5f, 1.0f}, {0, -150}, {600, 110});
    Text* levelText = TextShadow::CreateLabel("Text", levelArea->transform(), "Level 1", 84, Color::White());

    // The coin panel of the screen itself, where the flown coins land.
    RectTransform* coinSlot = At("PanelCoins", top, {1.0f, 1.0f}, {-165, -112}, {290, 90});
    PanelCoins* coins = PanelCoins::Create(coinSlot);
    coins->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});

    // --- the coins of the win ---
    RectTransform* badge = At("Coin Reward", top, {0.5f, 1.0f}, {0, -1110}, {380, 130});
    AddPicture(badge, "result_coin_badge");
    PictureAt("Coin", badge->transform(), {0.0f, 0.5f}, {66, 4}, {110, 110}, "coin");
    RectTransform* badgeText = UiBuilder::Fill("Text Area", badge->transform());
    badgeText->SetOffsetMin({110, 8});
    badgeText->SetOffsetMax({-20, 0});
    Text* coinsText =
        TextShadow::CreateLabel("Label", badgeText->transform(), "+ 100", 70, Color::White(), 5.0f);

    // --- the egg bars ---
    RectTransform* eggs = At("Egg Progress", top, {0.5f, 1.0f}, {0, -1320}, {860, 260});
    AddPicture(eggs, "result_egg_panel");
    Image* normalBar = nullptr;
    Image* goldenBar = nullptr;
    Text* normalText = nullptr;
    Text* goldenText = nullptr;
    EggBar(eggs->transform(), 56, "egg_normal", "result_bar_fill_normal", &normalBar, &normalText);
    EggBar(eggs->transform(), -62, "egg_golden", "result_bar_fill_golden", &goldenBar, &goldenText);

    // --- the buttons ---
    RectTransform* placeMultiplier = nullptr;
    RectTransform* placeNext = nullptr;
    RectTransform* placeRetry = nullptr;
    RectTransform* placeShop = nullptr;
    ButtonEx* multiplier = PillButton("Button Multiplier", top, {0, 330}, {520, 150}, "result_button_video",
                                      "CLAIM x3", 62, &placeMultiplier);
    PictureAt("Video", placeMultiplier->transform(), {1.0f, 1.0f}, {-18, -10}, {96, 72}, "hud_video");
    ButtonEx* next =
        PillButton("Button Next", top, {0, 130}, {460, 170}, "result_button_next", "NEXT", 80, &placeNext);
    ButtonEx* retry =
        RoundButton("Button Retry", top, {-380, 130}, "hud_round_button", "hud_retry", &placeRetry);
    ButtonEx* shop =
        RoundButton("Button Shop", top, {380, 130}, "hud_round_button", "result_shop", &placeShop);

    // --- confetti over everything but the buttons ---
    RectTransform* confettiArea = At("Confetti", top, {0.5f, 1.0f}, {0, kTrophyY - 60}, {10, 10});
    auto* confetti = confettiArea->gameObject()->AddComponent<ResultConfetti>();
    confetti->pieceSprite = Picture("result_confetti", 26, 16);

    auto* result = root->gameObject()->AddComponent<UIResultController>();
    result->canvas = canvas;
    result->resultLevelText = levelText;
    result->rectTrophy = trophy;
    result->rectLeafLeft = leafLeft;
    result->imageLeafLeft = leafLeftImage;
    result->rectLeafRight = leafRight;
    result->imageLeafRight = leafRightImage;
    result->canvasBanner = bannerAlpha;
    result->rectBannerComplete = banner;
    result->imageRectBanner = bannerImage;
    result->rectBannerCompleteFade = flash;
    result->imageRectBannerFade = flashImage;
    result->rectButtonNext = placeNext;
    result->rectButtonRetry = placeRetry;
    result->rectButtonMultiplier = placeMultiplier;
    result->rectButtonShop = placeShop;
    result->buttonNext = next;
    result->buttonRetry = retry;
    result->buttonShop = shop;
    result->buttonMultiplier = multiplier;
    result->textCoinRewardsCount = coinsText;
    result->rectCurrencyEffectMarker = badge;
    result->panelCoins = coins;
    result->rectTransformSurpriseEggProgress = eggs;
    result->imageNormalSurpriseEggProgressBar = normalBar;
    result->textNormalSurpriseEggProgressAmount = normalText;
    result->imageGoldenSurpriseEggProgressBar = goldenBar;
    result->textGoldenSurpriseEggProgressAmount = goldenText;
    result->particleConfetti = confetti;
    return result;
}

}  // namespace brimful
