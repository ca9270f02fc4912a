/*
 * Plays one level from bytes held in memory by standing in as the current GameHost. Start prepares
 * the templates, the store and the level choice, makes the session the host and then loads the
 * game scene, which can ask it for the level through LevelBytes. The static queries serve scripted
 * input: they look up the live scene objects on each call and turn a button's or holder's name
 * into a position. A missing or hidden target gives none instead of an error, so a caller can ask
 * again later.
 */
#include "game/app/LevelSession.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameTemplates.h"
#include "game/app/InputScript.h"
#include "game/app/ShellScenes.h"
#include "game/gameplay/MainFlow.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/services/PanelFade.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"
#include "game/ui/ButtonTool.h"
#include "game/ui/HatchingEggController.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/UIGameplayController.h"
#include "game/ui/UIResultController.h"

namespace brimful {

namespace {

// The centre of a live, shown UI element in game-picture pixels.
std::optional<engine::Vector2> ScreenCentre(const engine::Component* c) {
    // Takes null so that callers can pass a handle's Get() straight in. An element under a hidden
    // parent counts as hidden too.
    if (!c || !c->gameObject()->ActiveInHierarchy()) return std::nullopt;
    auto* rt = c->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenPosition();
}

}  // namespace

LevelSession::LevelSession(std::vector<uint8_t> levelBytes, int64_t level)
    : bytes_(std::move(levelBytes)), level_(level < 1 ? 1 : level) {}

LevelSession::~LevelSession() {
    // Steps down only while still the current host; a session that took the place since must not
    // lose it when an older one is destroyed.
    if (GameHost::Current() == this) GameHost::SetCurrent(nullptr);
}

bool LevelSession::Start(engine::Engine& engine, std::string& error) {
    GameTemplates::Register();
    // Progress and the wallet are kept as in the game, but only in memory: nothing is saved.
    if (!SecurePrefs::IsInitialized()) {
        SecurePrefsSettings keys = SecurePrefsSettings::Load();
        if (!SecurePrefs::Init(keys.key, keys.serializeKey)) {
            error = "the settings store could not be opened (see the log)";
            return false;
        }
    }
    Level::Select(level_);
    GameController::SetGameInfo(Level::Main, level_, {});
    // Set before the scene is loaded, so the level's bytes can be had from this session as soon as
    // they are asked for. The session has to stay alive while the scene plays.
    GameHost::SetCurrent(this);
    // The builder captures nothing, so the registered scene holds no pointer to this session and
    // reaches it through GameHost.
    engine.RegisterScene(std::string(Global::SceneGame), [](engine::Scene&) {
        ShellScenes::BuildCamera();
        ShellScenes::BuildGameScene();
    });
    if (!engine.LoadScene(Global::SceneGame)) {
        error = "the game scene could not be built";
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> LevelSession::LevelBytes(int64_t level, std::string_view variant) {
    (void)level;
    (void)variant;
    // Returns a copy of the one level for whatever number or variant is asked, so a request for
    // the next level gets the same level again.
    return bytes_;
}

MainFlow* LevelSession::Flow() const {
    return engine::Engine::Current().FindObjectOfType<MainFlow>();
}

GameController* LevelSession::Controller() const {
    return GameController::Instance();
}

bool LevelSession::ReadyForInput() {
    MainFlow* flow = engine::Engine::Current().FindObjectOfType<MainFlow>();
    if (!flow || !flow->Released()) return false;
    PanelFade* fade = PanelFade::Existing();
    // No PanelFade at all counts as uncovered, since nothing then hides the level.
    return !fade || !fade->IsCovering();
}

std::optional<engine::Vector2> LevelSession::ButtonScreenPosition(const std::string& button) {
    // The settings gear of the screen shown, and the open panel's buttons.
    if (SettingsPanel::IsButtonName(button)) return SettingsPanel::ButtonScreenPosition(button);
    // The result screen's buttons, while it is open.
    if (button == "next" || button == "replay" || button == "shop" || button == "multiplier") {
        UIResultController* result = engine::Engine::Current().FindObjectOfType<UIResultController>();
        // While the result screen is closed these names give none and do not fall through to the
        // HUD. Its "replay" is a different button from the HUD's "retry".
        if (!result || !result->IsVisible()) return std::nullopt;
        if (button == "next") return ScreenCentre(result->buttonNext.Get());
        if (button == "replay") return ScreenCentre(result->buttonRetry.Get());
        if (button == "shop") return ScreenCentre(result->buttonShop.Get());
        return ScreenCentre(result->buttonMultiplier.Get());
    }
    if (button.starts_with("egg_")) {
        HatchingEggController* eggs = engine::Engine::Current().FindObjectOfType<HatchingEggController>();
        if (!eggs || !eggs->IsOpen()) return std::nullopt;
        if (button == "egg_claim") return ScreenCentre(eggs->buttonClaimPositive.Get());
        if (button == "egg_no_thanks") return ScreenCentre(eggs->buttonClaimNegative.Get());
        if (button == "egg_another") return ScreenCentre(eggs->buttonDoubleClaimPositive.Get());
        if (button == "egg_close") return ScreenCentre(eggs->buttonDoubleClaimNegative.Get());
        return std::nullopt;
    }
    // The spin wheel's buttons, while it is open.
    if (button == "wheel_spin" || button == "wheel_close") {
        SpinWheelController* wheel = engine::Engine::Current().FindObjectOfType<SpinWheelController>();
        if (!wheel || !wheel->IsOpen()) return std::nullopt;
        // The cast gives both branches of the choice the one pointer type that ScreenCentre takes.
        return ScreenCentre(button == "wheel_spin" ? static_cast<engine::Component*>(wheel->buttonSpin.Get())
                                                   : wheel->buttonClose.Get());
    }
    UIGameplayController* hud = engine::Engine::Current().FindObjectOfType<UIGameplayController>();
    if (!hud) return std::nullopt;
    if (button == "retry") return ScreenCentre(hud->buttonRetry.Get());
    if (button == "hint") return ScreenCentre(hud->buttonLevelHint.Get());
    if (button == "skip") return ScreenCentre(hud->buttonSkipLevel.Get());
    // 7 is the length of "object:", so "object:ball" asks the HUD for "ball".
    if (button.starts_with("object:")) return ScreenCentre(hud->GetButtonTool(button.substr(7)));
    std::optional<ToolType> tool = InputScript::ToolOf(button);
    // Names that belong to no screen handled here, such as "menu_start", end up here and give
    // none.
    if (!tool) return std::nullopt;
    // Empty handles are skipped. The first button of the tool decides, even when it is hidden and
    // so gives none.
    for (const auto& handle : hud->buttonTools)
        if (const ButtonTool* b = handle.Get(); b && b->toolType == *tool) return ScreenCentre(b);
    return std::nullopt;
}

std::optional<engine::Vector2> LevelSession::HolderWorldPosition(const std::string& objectName) {
    MainFlow* flow = engine::Engine::Current().FindObjectOfType<MainFlow>();
    if (!flow || flow->ObjectName() != objectName) return std::nullopt;
    MoveableItemContainer* holder = flow->SpawnedContainer();
    if (!holder) return std::nullopt;
    // The picture may have a transform of its own, so its position is preferred; the container's
    // serves only when there is no sprite renderer.
    engine::Transform* t = holder->spriteRenderer ? holder->spriteRenderer->transform() : holder->transform();
    const engine::Vector3 p = t->Position();
    return engine::Vector2{p.x, p.y};
}

}  // namespace brimful
