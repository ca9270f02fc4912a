#include "game/ui/GameplayHud.h"

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "game/drawing/DrawingArt.h"
#include "game/services/ButtonEx.h"
#include "game/ui/ButtonTool.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ToolAnimator.h"
#include "game/ui/UIGameplayController.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"

namespace brimful {

using namespace engine;

namespace {

// Drawn above the level and below the result screen and the main menu.
constexpr int kCanvasOrder = 1;
// Pixels of the in-scene tool pictures (square), and their working tip (lower left).
constexpr int kToolPixels = 128;
constexpr Vector2 kTipPivot{0.08f, 0.08f};
constexpr float kRoundButton = 150.0f;

const Color kNavy = Color::FromBytes(43, 53, 80);

// A HUD picture rasterised at w × h pixels.
std::shared_ptr<Sprite> Picture(std::string_view name, int w, int h) {
    return UiBuilder::Picture(name, w, h);
}

// A rectangle anchored at one point of its parent and placed there by its middle.
RectTransform* At(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                  Vector2 size) {
    return UiBuilder::At(name, parent, anchor, position, size);
}

// An image of a picture, drawn at its rectangle's size; not hit by the pointer unless asked.
Image* AddPicture(RectTransform* rt, std::string_view picture, bool raycast = false) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    const Vector2 size = rt->Size();
    image->SetSprite(Picture(picture, static_cast<int>(size.x), static_cast<int>(size.y)));
    image->SetRaycastTarget(raycast);
    return image;
}

Image* PictureAt(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                 std::string_view picture) {
    return AddPicture(At(name, parent, anchor, position, size), picture);
}

Text* LabelOn(const std::string& name, Transform* parent, const std::string& text, float size, Color color,
              bool bold = true) {
    Text* label = UiBuilder::Label(name, parent, text, size, color);
    if (bold) label->SetFontStyle(Text::FontStyle::Bold);
    label->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    return label;
}

// A round HUD button with its icon: the body takes the pointer, the button scales it when pressed.
ButtonEx* RoundButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                      std::string_view body, std::string_view icon) {
    RectTransform* rt = At(name, parent, anchor, position, {kRoundButton, kRoundButton});
    Image* plate = AddPicture(rt, body, true);
    PictureAt("Icon", rt->transform(), {0.5f, 0.5f}, {0, 4}, {kRoundButton, kRoundButton}, icon);
    auto* button = rt->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    return button;
}

// The looks shared by every tool button: shadow, background, icon and the disabled veil, with the
// button on the root. The icon is offset by iconOffset (canvas units) to centre a picture drawn off
// its middle.
ButtonTool* BuildToolButton(GameObject& root, Vector2 iconOffset = {}) {
    RectTransform* rt = RectTransform::Of(&root);
    rt->SetSizeDelta({GameplayHud::ToolButtonSize, GameplayHud::ToolButtonSize});
    auto* tool = root.AddComponent<ButtonTool>();
    const float s = GameplayHud::ToolButtonSize;

    tool->imageSelected = AddPicture(UiBuilder::Fill("Shadow", rt->transform()), "hud_button_shadow");
    RectTransform* back = UiBuilder::Fill("Background", rt->transform());
    auto* background = back->gameObject()->AddComponent<Image>();
    background->SetRaycastTarget(true);
    tool->spriteBackgroundSelected = Picture("hud_button_on", static_cast<int>(s), static_cast<int>(s));
    tool->spriteBackgroundUnselected = Picture("hud_button_off", static_cast<int>(s), static_cast<int>(s));
    background->SetSprite(tool->spriteBackgroundUnselected);
    tool->imageBackground = background;

    RectTransform* iconRt = At("Icon", rt->transform(), {0.5f, 0.5f}, iconOffset + Vector2{0, 6}, {118, 118});
    auto* icon = iconRt->gameObject()->AddComponent<Image>();
    icon->SetRaycastTarget(false);
    icon->SetPreserveAspect(true);
    icon->SetEnabled(false);
    tool->image = icon;

    Image* veil = AddPicture(UiBuilder::Fill("Disabled", rt->transform()), "hud_button_disabled");
    veil->gameObject()->SetActive(false);
    tool->imageDisabled = veil;

    auto* button = root.AddComponent<ButtonEx>();
    button->SetTargetGraphic(background);
    // Tool buttons go off while the pointer works on the level; a light tint keeps that calm.
    button->SetColors(Color::White(), Color::FromBytes(225, 225, 225), Color::FromBytes(235, 235, 235));
    tool->button = button;
    return tool;
}

// A puff of the tool's work at its tip, played by the flow while the tool removes substance.
ParticleSystem* AddWorkEffect(Transform* tip, ToolType type, int sortingLayer) {
    GameObject* go = GameObject::Create("Effect", tip);
    auto* fx = go->AddComponent<ParticleSystem>();
    // It woke playing; it waits for the flow instead.
    fx->playOnAwake = false;
    fx->Stop(true, true);
    fx->loop = false;
    fx->duration = 0.25f;
    fx->simulationSpace = ParticleSystem::SimulationSpace::World;
    fx->shape = ParticleSystem::Shape::Circle;
    fx->radius = 0.15f;
    fx->maxParticles = 80;
    fx->sortingLayerID = sortingLayer;
    fx->sortingOrder = GameplayHud::ToolSortingOrder + 1;
    if (type == ToolType::Shovel) {
        // Sand crumbs thrown up and falling back.
        fx->rateOverTime = 60.0f;
        fx->startLifetime = {0.3f, 0.6f};
        fx->startSpeed = {1.0f, 2.2f};
        fx->startSize = {0.05f, 0.11f};
        fx->startColor = {Color::FromBytes(240, 205, 135), Color::FromBytes(196, 146, 80)};
        fx->gravityModifier = 0.6f;
        fx->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.4f}};
    } else {
        // Steam from the melting ice, rising and fading.
        fx->rateOverTime = 40.0f;
        fx->startLifetime = {0.5f, 0.9f};
        fx->startSpeed = {0.3f, 0.8f};
        fx->startSize = {0.10f, 0.20f};
        fx->startColor = {Color::FromBytes(255, 255, 255, 200), Color::FromBytes(210, 236, 255, 160)};
        fx->gravityModifier = -0.15f;
        fx->sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.6f}};
        fx->colorOverLifetime = {{0.0f, Color::White()}, {1.0f, {1, 1, 1, 0}}};
    }
    return fx;
}

// A built-in tool: its button in the tool row and its sprite in the level.
ButtonTool* BuiltInTool(Transform* row, Transform* sprites, ToolType type, std::string_view name,
                        std::shared_ptr<Sprite> sprite, Vector2 iconOffset, float swing, float swell) {
    RectTransform* rt = RectTransform::CreateObject("Tool " + std::string(name), row);
    ButtonTool* tool = BuildToolButton(*rt->gameObject(), iconOffset);
    tool->toolType = type;
    tool->spriteSelected = sprite;
    tool->spriteUnselected = sprite;
    tool->SetSelection(false);

    GameObject* go = GameObject::Create(std::string(name), sprites);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->color = {1, 1, 1, 0};
    renderer->sortingLayerID = DrawingArt::LineSortingLayer();
    renderer->sortingOrder = GameplayHud::ToolSortingOrder;
    auto* animator = go->AddComponent<ToolAnimator>();
    animator->swing = swing;
    animator->swell = swell;
    tool->spriteRenderer = renderer;
    tool->animator = animator;
    if (type == ToolType::Torch || type == ToolType::Shovel)
        tool->particleGO = AddWorkEffect(go->transform(), type, renderer->sortingLayerID);
    return tool;
}

// The ink bar: a trough, the ink left as a filled stripe, and three stars on it at the marks where the
// rating drops (the first star is always earned).
void BuildInkBar(UIGameplayController* hud, Transform* parent) {
    constexpr Vector2 kSize{480, 60};
    RectTransform* rt = At("Ink", parent, {0.5f, 1.0f}, {0, -258}, kSize);
    AddPicture(rt, "hud_ink_back");
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->SetInteractable(false);
    RectTransform* area = UiBuilder::Fill("Fill Area", rt->transform());
    area->SetOffsetMin({12, 12});
    area->SetOffsetMax({-12, -12});
    RectTransform* fill = UiBuilder::Fill("Fill", area->transform());
    auto* stripe = fill->gameObject()->AddComponent<Image>();
    stripe->SetSprite(
        Picture("hud_ink_fill", static_cast<int>(kSize.x - 24), static_cast<int>(kSize.y - 24)));
    stripe->SetType(Image::Type::Filled);
    stripe->SetFillMethod(Image::FillMethod::Horizontal);
    stripe->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetMaxValue(1.0f);
    slider->SetValue(1.0f);

    const float marks[] = {0.0f, 0.33f, 0.66f};
    for (int i = 0; i < 3; ++i) {
        const float x = -kSize.x / 2 + 12 + (kSize.x - 24) * marks[i];
        RectTransform* star =
            At("Star " + std::to_string(i + 1), rt->transform(), {0.5f, 0.5f}, {x, 4}, {84, 84});
        AddPicture(star, "hud_star_off");
        hud->inkStars.emplace_back(
            PictureAt("On", star->transform(), {0.5f, 0.5f}, {0, 0}, {84, 84}, "hud_star_on"));
    }
    hud->ink = slider;
}

}  // namespace

std::shared_ptr<Sprite> GameplayHud::ToolSprite(std::string_view picture) {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Sprite>& s = sprites[std::string(picture)];
    if (!s) s = Art::LoadSquareSprite(picture, kToolPixels, kTipPivot, ToolSize);
    return s;
}

UIGameplayController* GameplayHud::Create() {
    RectTransform* root = RectTransform::CreateObject("Gameplay HUD");
    root->gameObject()->AddComponent<CanvasScaler>();
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(kCanvasOrder);
    root->gameObject()->AddComponent<GraphicRaycaster>();
    auto* hud = root->gameObject()->AddComponent<UIGameplayController>();
    hud->canvas = canvas;
    Transform* top = root->transform();

    // --- top bar: retry, the level, the coins ---
    hud->buttonRetry =
        RoundButton("Button Retry", top, {0.0f, 1.0f}, {110, -118}, "hud_round_button", "hud_retry");

    RectTransform* plate = At("Level", top, {0.5f, 1.0f}, {0, -112}, {440, 130});
    AddPicture(plate, "hud_plate");
    RectTransform* levelArea = UiBuilder::Fill("Text Area", plate->transform());
    levelArea->SetOffsetMin({0, 14});
    hud->levelText = LabelOn("Text", levelArea->transform(), "Level 1", 70, Color::White());

    hud->panelCoinsSlot = At("PanelCoins", top, {1.0f, 1.0f}, {-165, -112}, {290, 90});
    // The panel is made at its own size; three quarters of it fit beside the level label.
    PanelCoins* coins = PanelCoins::Create(hud->panelCoinsSlot.Get());
    coins->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});
    hud->panelCoins = coins;

    // The extra coins: a green pill under the coin panel with the reward and the video badge.
    {
        RectTransform* rt = At("Button Add Coins", top, {1.0f, 1.0f}, {-180, -236}, {250, 96});
        Image* pill = AddPicture(rt, "hud_pill", true);
        PictureAt("Coin", rt->transform(), {0.0f, 0.5f}, {52, 4}, {76, 76}, "hud_coin");
        RectTransform* area = UiBuilder::Fill("Text Area", rt->transform());
        area->SetOffsetMin({70, 8});
        area->SetOffsetMax({-30, 0});
        LabelOn("Text", area->transform(), TextFormat::Format("+{0}", UIGameplayController::ExtraCoinsReward),
                50, Color::White());
        PictureAt("Video", rt->transform(), {1.0f, 1.0f}, {-10, -6}, {72, 54}, "hud_video");
        auto* button = rt->gameObject()->AddComponent<ButtonEx>();
        button->SetTargetGraphic(pill);
        rt->gameObject()->SetActive(false);
        hud->buttonAddCoins = button;
    }

    // --- help: hint on the right, skip on the left ---
    {
        ButtonEx* hint =
            RoundButton("Button Hint", top, {1.0f, 1.0f}, {-110, -400}, "hud_round_button_green", "hud_hint");
        hud->canvasGroupButtonHint = hint->gameObject()->AddComponent<CanvasGroup>();
        Transform* t = hint->transform();
        RectTransform* badge = At("Hint Count", t, {1.0f, 1.0f}, {-14, -18}, {58, 58});
        AddPicture(badge, "hud_badge");
        RectTransform* countArea = UiBuilder::Fill("Text Area", badge->transform());
        countArea->SetOffsetMin({0, 4});
        hud->textHintQty = LabelOn("Text", countArea->transform(), "0", 36, Color::White());
        // Over the count badge, which it covers whole while there are no hints.
        hud->hintRVImage = PictureAt("Video", t, {1.0f, 1.0f}, {-14, -18}, {84, 63}, "hud_video");
        hud->buttonLevelHint = hint;
    }
    {
        ButtonEx* skip =
            RoundButton("Button Skip", top, {0.0f, 1.0f}, {110, -400}, "hud_round_button_green", "hud_skip");
        hud->canvasGroupbuttonLevelSkip = skip->gameObject()->AddComponent<CanvasGroup>();
        PictureAt("Video", skip->transform(), {1.0f, 1.0f}, {-14, -18}, {72, 54}, "hud_video");
        skip->gameObject()->SetActive(false);
        hud->buttonSkipLevel = skip;
    }

    BuildInkBar(hud, top);

    // --- settings: a gear under the retry button opens the panel over the level (nothing pauses) ---
    SettingsPanel::Create("Settings HUD")
        ->AttachGear(SettingsPanel::CreateGear(top, {0.0f, 1.0f}, {110, -259}, 120));

    // --- the countdown ---
    {
        RectTransform* rt = At("Timer", top, {0.5f, 0.7f}, {0, 0}, {220, 220});
        AddPicture(rt, "hud_timer");
        RectTransform* area = UiBuilder::Fill("Text Area", rt->transform());
        area->SetOffsetMax({0, -12});
        hud->panelTimerText = LabelOn("Text", area->transform(), "3", 110, kNavy);
        rt->gameObject()->SetActive(false);
        hud->panelTimer = rt;
    }

    // --- the tool row, with the built-in tools first and the object buttons after them ---
    RectTransform* row = UiBuilder::Box("Tools", top, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 56},
                                        {1040, ToolButtonSize});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(26);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    hud->buttonToolsContainer = row;

    Transform* sprites = GameObject::Create("HUD Tools")->transform();
    // Pencil, Torch, Shovel, Blob: the order the guide's button map counts in.
    hud->buttonTools.emplace_back(BuiltInTool(row->transform(), sprites, ToolType::Pencil, "Pencil",
                                              DrawingArt::PencilSprite(), {0, 0}, 6.0f, 0.0f));
    hud->buttonTools.emplace_back(BuiltInTool(row->transform(), sprites, ToolType::Torch, "Torch",
                                              ToolSprite(TorchPicture), {8, 6}, 4.0f, 0.06f));
    hud->buttonTools.emplace_back(BuiltInTool(row->transform(), sprites, ToolType::Shovel, "Shovel",
                                              ToolSprite(ShovelPicture), {0, 0}, 12.0f, 0.0f));
    hud->buttonTools.emplace_back(BuiltInTool(row->transform(), sprites, ToolType::Blob, "Jelly",
                                              DrawingArt::JellySprite(), {2, 0}, 6.0f, 0.04f));
    hud->toolButtonTemplate = Prefab("Object Button", [](GameObject& go) {
        ButtonTool* tool = BuildToolButton(go);
        tool->toolType = ToolType::Object;
    });

    // --- on top of everything: the hand and the guide's hand ---
    {
        RectTransform* rt =
            UiBuilder::Box("Hand", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.09f, 0.91f}, {0, 0}, {140, 160});
        AddPicture(rt, HandPicture);
        hud->rectHand = rt;
    }
    hud->guideHandParent = UiBuilder::Fill("Guide", top);
    return hud;
}

}  // namespace brimful
