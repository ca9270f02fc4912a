#include "game/app/ShellScenes.h"

#include <filesystem>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/math/Color.h"
#include "engine/platform/AppPaths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AppController.h"
#include "game/app/GameTemplates.h"
#include "game/app/InputScript.h"
#include "game/app/LevelSession.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/guide/MainTutorialController.h"
#include "game/level/ChapterAssets.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Stage.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonEx.h"
#include "game/services/CameraEx.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/ui/GameplayHud.h"
#include "game/ui/GlassMainMenu.h"
#include "game/ui/HatchingEggController.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShopController.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/SpinWheelScreen.h"
#include "game/ui/TileShopUI.h"
#include "game/ui/UIGameplayController.h"
#include "game/ui/UIMainMenuController.h"
#include "game/ui/UIResultController.h"
#include "game/util/UiBuilder.h"
#include "game/water/ColorTemplate.h"
#include "game/water/WaterCamera.h"

namespace brimful {

using namespace engine;

namespace {

// A rectangle under parent, anchored at one point of it, placed by its middle.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                        Vector2 size) {
    return UiBuilder::Box(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

// The main menu: a title, the level label and the start button.
void MakeMainMenu(AppController* app) {
    RectTransform* root = RectTransform::CreateObject("Main Menu");
    root->gameObject()->AddComponent<CanvasScaler>();
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetSortingOrder(10);
    root->gameObject()->AddComponent<GraphicRaycaster>();

    RectTransform* title = MakeRect("Title", root->transform(), {0.5f, 0.86f}, {0, 0}, {1000, 260});
    UiBuilder::Label("Text", title->transform(), "Brimful", 190, Color::FromBytes(40, 80, 150));

    RectTransform* level = MakeRect("Level", root->transform(), {0.5f, 0.38f}, {0, 0}, {900, 140});
    Text* textLevel =
        UiBuilder::Label("Text", level->transform(), "Level 1", 96, Color::FromBytes(50, 60, 80));

    RectTransform* start = MakeRect("Start", root->transform(), {0.5f, 0.27f}, {0, 0}, {560, 200});
    auto* plate = start->gameObject()->AddComponent<Image>();
    plate->SetColor(Color::FromBytes(92, 190, 110));
    auto* button = start->gameObject()->AddComponent<ButtonEx>();
    button->SetTargetGraphic(plate);
    UiBuilder::Label("Text", start->transform(), "Play", 110, Color::White());

    auto* menu = root->gameObject()->AddComponent<UIMainMenuController>();
    menu->canvas = canvas;
    menu->textLevel = textLevel;
    menu->buttonStart = button;
    // The settings gear in the upper right corner and the panel it opens.
    menu->buttonSettings = SettingsPanel::CreateGear(root->transform(), {1.0f, 1.0f}, {-110, -118}, 150);
    menu->settingsPanel = SettingsPanel::Create("Settings Menu");
    menu->settingsPanel->AttachGear(menu->buttonSettings.Get());
    // The big glass in the skin worn, and the shop button in the lower left corner.
    const float ppu = root->gameObject()->GetComponent<CanvasScaler>()->ScaleFactorFor(
        static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    menu->glassMainMenu = GlassMainMenu::Create(root, {0, 180}, ppu);
    RectTransform* shop = UiBuilder::At("Shop", root->transform(), {0, 0}, {170, 170}, {220, 220});
    auto* shopPlate = shop->gameObject()->AddComponent<Image>();
    shopPlate->SetSprite(
        UiBuilder::Picture("menu_shop", static_cast<int>(220 * ppu), static_cast<int>(220 * ppu)));
    auto* shopButton = shop->gameObject()->AddComponent<ButtonEx>();
    shopButton->SetTargetGraphic(shopPlate);
    menu->buttonShop = shopButton;
    app->menuController = menu;
}

// The streaming assets' colour template, or none when the file is absent (ColorTemplate::Current then
// reports it once, on first use, and falls back to a template that mixes nothing).
std::shared_ptr<ColorTemplate> LoadColorTemplate() {
    std::filesystem::path path =
        std::filesystem::path(AppPaths::StreamingAssets()) / ColorTemplate::AssetFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    return ColorTemplate::Load(path.string());
}

void BuildAppScene(const ShellScenes::Options& options) {
    // The services controller opens the store as it wakes; objects wake in the order they are made, so
    // it comes first and everything after it reads the player's data.
    auto* vog = GameObject::Create("VogController")->AddComponent<VogController>();
    if (!vog->soundClick) vog->soundClick = AudioManager::LoadSound(AudioManager::ClickName);
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    ShellScenes::BuildCamera();
    GameObject::Create("PanelFade")->AddComponent<PanelFade>();
    // Objects made while a scene is built wake once it is built, so the controller's fields are set by
    // the time its Awake hands the colour template on.
    auto* app = GameObject::Create("AppController")->AddComponent<AppController>();
    app->mainChapter = options.mainChapter ? options.mainChapter : ShellScenes::LoadMainChapter();
    app->bgm = options.bgm;
    if (!app->bgm) app->bgm = AudioManager::LoadSound(AudioManager::MusicName);
    app->colorTemplate = options.colorTemplate ? options.colorTemplate : LoadColorTemplate();
    MakeMainMenu(app);
    ShopController::Create();
}

}  // namespace

void ShellScenes::BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = Color::FromBytes(206, 232, 246);
    auto* fit = go->AddComponent<CameraEx>();
    fit->viewSize = {ShellScenes::ViewWidth, ShellScenes::ViewHeight};
}

void ShellScenes::BuildGameScene() {
    WaterCamera::CreateRig();
    // The drawing controller and the HUD come before the controller builds the level, so the level's
    // flow finds them when it comes alive.
    Instantiate(DrawingTemplates::ControllerPath);
    UIGameplayController* hud = GameplayHud::Create();
    MainTutorialController::Create()->SetHud(hud);
    UIResultController* result = ResultScreen::Create();
    // The result screen hatches pending eggs on the egg hatching screen.
    HatchingEggController* eggPanel = HatchingEggController::Create();
    result->hatchingEggController = eggPanel;
    // The result screen's Shop button opens the shop over it, which leaves it open behind.
    result->onShopClicked.Subscribe([] {
        ShopController* shop = ShopController::Existing();
        if (!shop) shop = ShopController::Create();
        shop->Show([] {}, nullptr);
    });
    // The spin wheel opens over the result screen, which waits on it. An egg it grants is shown by the
    // egg hatching panel, in its double-claim situation, over the wheel.
    SpinWheelController* wheel = SpinWheelScreen::Create();
    result->spinWheel = wheel;
    engine::Handle<HatchingEggController> eggs = eggPanel;
    wheel->initializeEggPanel = [eggs](const SurpriseEgg& egg) {
        if (HatchingEggController* panel = eggs.Get())
            panel->Initialize(egg, HatchingEggController::Type::DoubleClaim);
    };
    wheel->showEggPanel = [eggs] {
        if (HatchingEggController* panel = eggs.Get()) panel->ShowPanel();
    };
    GameObject* stageObject = GameObject::Create("Stage");
    auto* stage = stageObject->AddComponent<Stage>();
    auto* game = GameObject::Create("GameController")->AddComponent<GameController>();
    game->stage = stage;
}

void ShellScenes::Register(Engine& engine, Options options) {
    GameTemplates::Register();
    engine.RegisterScene(std::string(AppScene), [options](Scene&) { BuildAppScene(options); });
    engine.RegisterScene(std::string(Global::SceneGame), [](Scene&) { ShellScenes::BuildGameScene(); });
}

namespace {

// The centre of a live, shown UI element in game-picture pixels.
std::optional<Vector2> ShownCentre(const Component* c) {
    if (!c || !c->gameObject()->ActiveInHierarchy()) return std::nullopt;
    auto* rt = c->gameObject()->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenPosition();
}

}  // namespace

std::optional<Vector2> ShellScenes::ButtonScreenPosition(const std::string& button) {
    if (button.starts_with("menu_")) {
        AppController* app = AppController::Instance();
        UIMainMenuController* menu = app ? app->menuController.Get() : nullptr;
        if (!menu || !menu->IsVisible()) return std::nullopt;
        if (button == "menu_start") return ShownCentre(menu->buttonStart.Get());
        if (button == "menu_shop") return ShownCentre(menu->buttonShop.Get());
        if (button == "menu_glass") return ShownCentre(menu->glassMainMenu.Get());
        return std::nullopt;
    }
    if (button.starts_with("shop_")) {
        ShopController* shop = ShopController::Existing();
        if (!shop || !shop->IsVisible()) return std::nullopt;
        if (button == "shop_close") return ShownCentre(shop->buttonClose.Get());
        if (button.starts_with(InputScript::ShopTilePrefix))
            return ShownCentre(
                shop->Tile(std::string_view(button).substr(InputScript::ShopTilePrefix.size())));
        return std::nullopt;
    }
    return LevelSession::ButtonScreenPosition(button);
}

bool ShellScenes::ReadyForInput() {
    if (LevelSession::ReadyForInput()) return true;
    PanelFade* fade = PanelFade::Existing();
    if (fade && fade->IsCovering()) return false;
    AppController* app = AppController::Instance();
    UIMainMenuController* menu = app ? app->menuController.Get() : nullptr;
    ShopController* shop = ShopController::Existing();
    return (menu && menu->IsVisible()) || (shop && shop->IsVisible());
}

Chapter* ShellScenes::LoadMainChapter() {
    static ChapterAssets assets;
    static bool loaded = false;
    if (!loaded) {
        assets.LoadFolder(ChapterAssets::DefaultFolder());
        loaded = true;
    }
    Chapter* main = assets.Main();
    if (!main) Log::Error("No main chapter in " + ChapterAssets::DefaultFolder());
    return main;
}

}  // namespace brimful
