#include "game/ui/SpinWheelScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/GameHost.h"
#include "game/services/ButtonEx.h"
#include "game/ui/Lamp.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelStar.h"
#include "game/ui/PrizeItem.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/TextShadow.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using namespace engine;

namespace {

const Color kCream = Color::FromBytes(255, 246, 214);

// A picture drawn at w × h canvas units, rasterised at the pixels it covers on this screen, so that the
// software renderer copies it pixel for pixel while it stands still.
std::shared_ptr<Sprite> Picture(std::string_view name, float pixelsPerUnit, float w, float h) {
    const int pw = std::max(1, static_cast<int>(std::lround(w * pixelsPerUnit)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * pixelsPerUnit)));
    return UiBuilder::Picture(name, pw, ph);
}

// A pill button anchored to the bottom of the screen with a shadowed label; its object is what scales.
ButtonEx* PillButton(const std::string& name, Transform* parent, float y, Vector2 size,
                     std::shared_ptr<Sprite> body, const std::string& text, float textSize, Text** label) {
    RectTransform* place = UiBuilder::At(name, parent, {0.5f, 0.0f}, {0, y}, size);
    Image* plate = UiBuilder::AddImage(place, std::move(body), true);
    RectTransform* area = UiBuilder::Fill("Text Area", place->transform());
    area->SetOffsetMin({0, size.y * 0.1f});
    *label = TextShadow::CreateLabel("Label", area->transform(), text, textSize, Color::White(), 5.0f);
    auto* button = place->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    return button;
}

// A lamp of the ring: the unlit bulb with the lit one over it.
Prefab LampPrefab(std::shared_ptr<Sprite> off, std::shared_ptr<Sprite> on) {
    return Prefab("Lamp", [off, on](GameObject& root) {
        constexpr float kSize = 104.0f;
        RectTransform* rt = RectTransform::Of(&root);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta({kSize, kSize});
        Image* offImage = UiBuilder::AddImage(UiBuilder::Fill("Off", root.transform()), off);
        Image* onImage = UiBuilder::AddImage(UiBuilder::Fill("On", root.transform()), on);
        auto* lamp = root.AddComponent<Lamp>();
        lamp->rectTransform = rt;
        lamp->imageOff = offImage;
        lamp->imageOn = onImage;
        lamp->spriteLampOff = off;
        lamp->spriteLampOn = on;
    });
}

// A slot's label: a coin with the amount under it, or an egg; upright when the slot is at the top.
Prefab PrizePrefab(std::shared_ptr<Sprite> coin) {
    return Prefab("PrizeItem", [coin](GameObject& root) {
        constexpr Vector2 kSize{190, 240};
        RectTransform* rt = RectTransform::Of(&root);
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetSizeDelta(kSize);
        RectTransform* currency = UiBuilder::Fill("Currency", root.transform());
        RectTransform* coinPlace =
            UiBuilder::At("Coin", currency->transform(), {0.5f, 1.0f}, {0, -62}, {104, 104});
        UiBuilder::AddImage(coinPlace, coin)->SetPreserveAspect(true);
        RectTransform* amountArea =
            UiBuilder::Box("Amount", currency->transform(), {0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 22}, {0, 90});
        Text* amount =
            TextShadow::CreateLabel("Label", amountArea->transform(), "0", 70, Color::White(), 5.0f);
        RectTransform* eggGroup = UiBuilder::Fill("Egg", root.transform());
        RectTransform* eggPlace =
            UiBuilder::At("Image", eggGroup->transform(), {0.5f, 0.5f}, {0, 16}, {130, 150});
        Image* egg = UiBuilder::AddImage(eggPlace, nullptr);
        egg->SetPreserveAspect(true);
        auto* item = root.AddComponent<PrizeItem>();
        item->rectTransform = rt;
        item->rectCurrency = currency;
        item->rectEgg = eggGroup;
        item->textCurrency = amount;
        item->imageEgg = egg;
    });
}

// The star counter at the top left: the star on the left end of a plate, the count beside it.
PanelStar* StarCounter(Transform* top, float ppu) {
    RectTransform* starSlot = UiBuilder::At("PanelStar", top, {0.0f, 1.0f}, {165, -112}, {290, 90});
    RectTransform* starPlate =
        UiBuilder::Box("Plate", starSlot->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-40, 0});
    UiBuilder::AddImage(starPlate, Picture("coin_panel", ppu, 250, 90));
    UiBuilder::AddImage(UiBuilder::At("Icon", starSlot->transform(), {0.0f, 0.5f}, {46, 2}, {96, 96}),
                        Picture("hud_star_on", ppu, 96, 96));
    RectTransform* starText = UiBuilder::Fill("Value", starSlot->transform());
    starText->SetOffsetMin({96, 0});
    starText->SetOffsetMax({-14, 0});
    Text* starLabel = UiBuilder::BoldLabel("Text", starText->transform(), "0/0", 48, Color::White());
    auto* stars = starSlot->gameObject()->AddComponent<PanelStar>();
    stars->textStar = starLabel;
    return stars;
}

}  // namespace

SpinWheelController* SpinWheelScreen::Create() {
    RectTransform* root = RectTransform::CreateObject("Spin Wheel");
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    const float ppu = scaler->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(SortingOrder);
    root->gameObject()->AddComponent<GraphicRaycaster>();
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    Transform* top = root->transform();

    // The backdrop takes every press, so that nothing behind the wheel is reached.
    RectTransform* backdrop = UiBuilder::Fill("Backdrop", top);
    UiBuilder::AddImage(backdrop, Picture("wheel_backdrop", ppu, 1080, 1920), true);

    // --- the title and the counters ---
    RectTransform* banner = UiBuilder::At("Banner", top, {0.5f, 1.0f}, {0, -300}, {920, 250});
    UiBuilder::AddImage(banner, Picture("result_banner", ppu, 920, 250));
    RectTransform* bannerText = UiBuilder::Fill("Text Area", banner->transform());
    bannerText->SetOffsetMin({0, 70});
    bannerText->SetOffsetMax({0, -20});
    TextShadow::CreateLabel("Label", bannerText->transform(), "LUCKY SPIN!", 88, kCream, 7.0f);

    RectTransform* coinSlot = UiBuilder::At("PanelCoins", top, {1.0f, 1.0f}, {-165, -112}, {290, 90});
    PanelCoins* coins = PanelCoins::Create(coinSlot);
    coins->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});

    // The stars won over all levels against those of the chapters: a scene that plays a level on its
    // own, without chapters, has nothing to count them against and shows no counter.
    PanelStar* stars = nullptr;
    GameHost* host = GameHost::Current();
    if (host && host->MainChapter()) stars = StarCounter(top, ppu);

    // --- the wheel: the face that turns with the slots on it, the frame with the lamps, the pointer ---
    RectTransform* wheelArea =
        UiBuilder::At("Wheel Area", top, {0.5f, 0.5f}, {0, WheelY}, {FrameSize, FrameSize});
    RectTransform* wheel =
        UiBuilder::At("Wheel", wheelArea->transform(), {0.5f, 0.5f}, {0, 0}, {FaceSize, FaceSize});
    UiBuilder::AddImage(wheel, Picture("wheel_slots", ppu, FaceSize, FaceSize));
    RectTransform* prizes = UiBuilder::Fill("Prizes", wheel->transform());
    Prefab prizePrefab = PrizePrefab(Picture("coin", ppu, 104, 104));
    GameObject* prizeTemplate = engine::Instantiate(prizePrefab, prizes->transform());
    RectTransform::Of(prizeTemplate)->SetAnchoredPosition({0, PrizeRadius});

    RectTransform* frame = UiBuilder::Fill("Frame", wheelArea->transform());
    UiBuilder::AddImage(frame, Picture("wheel_rim", ppu, FrameSize, FrameSize));
    RectTransform* lamps = UiBuilder::Fill("Lamps", wheelArea->transform());
    Prefab lampPrefab =
        LampPrefab(Picture("wheel_lamp_off", ppu, 104, 104), Picture("wheel_lamp_on", ppu, 104, 104));
    GameObject* lampTemplate = engine::Instantiate(lampPrefab, lamps->transform());
    RectTransform::Of(lampTemplate)->SetAnchoredPosition({0, LampRadius});
    // The pointer hangs from the top of the frame, its tip in the slot under it.
    RectTransform* pointer = UiBuilder::At("Pointer", wheelArea->transform(), {0.5f, 0.5f},
                                           {0, FrameSize * 0.5f + 30}, {120, 150}, {0.5f, 1.0f});
    UiBuilder::AddImage(pointer, Picture("wheel_pointer", ppu, 120, 150));

    // --- the buttons ---
    Text* spinText = nullptr;
    Text* closeText = nullptr;
    ButtonEx* spin =
        PillButton("Button Spin", top, 430, {520, 170}, Picture("wheel_button_spin", ppu, 520, 170),
                   SpinWheelController::SpinLabel, 76, &spinText);
    RectTransform* badge = UiBuilder::At("Video", spin->transform(), {1.0f, 1.0f}, {-18, -10}, {96, 72});
    Image* badgeImage = UiBuilder::AddImage(badge, Picture("hud_video", ppu, 96, 72));
    ButtonEx* close =
        PillButton("Button Close", top, 220, {380, 120}, Picture("wheel_button_close", ppu, 380, 120),
                   SpinWheelController::CloseLabel, 60, &closeText);

    // Closed until shown, whenever the controller wakes.
    canvas->SetEnabled(false);
    coins->gameObject()->SetActive(false);
    auto* controller = root->gameObject()->AddComponent<SpinWheelController>();
    controller->canvas = canvas;
    controller->canvasGroup = group;
    controller->rectWheel = wheel;
    controller->lampsContainer = lamps;
    controller->prizesContainer = prizes;
    controller->lamp = lampTemplate->GetComponent<Lamp>();
    controller->prizeItem = prizeTemplate->GetComponent<PrizeItem>();
    controller->lampPrefab = lampPrefab;
    controller->prizeItemPrefab = prizePrefab;
    controller->imageButtonRV = badgeImage;
    controller->buttonSpin = spin;
    controller->buttonClose = close;
    controller->textButtonSpin = spinText;
    controller->textButtonClose = closeText;
    controller->panelCoins = coins;
    controller->panelStar = stars;
    controller->spriteEggBlue = Picture("egg_normal", ppu, 130, 150);
    controller->spriteEggYellow = Picture("egg_golden", ppu, 130, 150);
    return controller;
}

}  // namespace brimful
