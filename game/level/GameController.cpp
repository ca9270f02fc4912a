/*
 * Builds the selected level when the scene starts and leads the player to a retry or the next
 * level. SetGameInfo stores a selection, and Build copies it into the current fields, then loads
 * the flow, gives it to the stage and feeds the stage the level bytes. Chapter questions go to the
 * main chapter of the current GameHost, using the current level. Retry fades the screen and asks
 * the host to reset the game.
 */
#include "game/level/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/level/Chapter.h"
#include "game/level/Flow.h"
#include "game/level/GameHost.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"

namespace brimful {

void GameController::SetGameInfo(std::string_view type, int64_t level, std::string_view variant) {
    selectedLevelType_ = std::string(type);
    selectedLevel_ = level;
    // An empty variant keeps the one selected before, so NextLevel, which passes none, does not
    // change it.
    if (!variant.empty()) selectedVariant_ = std::string(variant);
}

void GameController::ResetStatics() {
    selectedLevelType_.clear();
    selectedLevel_ = 0;
    selectedVariant_.clear();
    isHint_ = false;
}

void GameController::Start() {
    // A failed build is only remembered in built_; the scene stays up.
    built_ = Build();
}

// Each step needs the one before it, and the first failure ends the build with false. Later
// failures leave the flow with the stage.
bool GameController::Build() {
    gameState = GameState::Preparation;
    // The selection is copied, so a later SetGameInfo does not alter what this controller says it
    // is playing.
    currentVariant_ = selectedVariant_;
    currentLevelType_ = selectedLevelType_;
    currentLevel_ = selectedLevel_;
    currentIsHint_ = isHint_;

    Stage* s = stage.Get();
    if (!s) {
        engine::Log::Error("The game scene has no stage");
        return false;
    }
    std::string flowPath = std::string(ResourcesFlowPath) + currentLevelType_;
    engine::Prefab flowTemplate = engine::Resources::Load(flowPath);
    if (!flowTemplate) {
        engine::Log::Error("Template not found: " + flowPath);
        return false;
    }
    // At the top of the hierarchy, outside the stage: the stage destroys it with itself.
    engine::GameObject* flowObject = engine::Instantiate(flowTemplate);
    Flow* flow = flowObject ? flowObject->GetComponent<Flow>() : nullptr;
    if (!flow) {
        engine::Log::Error("Flow template has no Flow: " + flowPath);
        // The stage has not taken the object yet, so it has to be destroyed here.
        if (flowObject) engine::Destroy(flowObject);
        return false;
    }
    // The flow must be in place before Deserialize, since it is told about each item as it spawns.
    s->Initialize(flow);

    GameHost* host = GameHost::Current();
    if (!host) {
        engine::Log::Error("No application to read level " + std::to_string(currentLevel_) + " from");
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes = host->LevelBytes(currentLevel_, {});
    if (!bytes) return false;
    if (!s->Deserialize(*bytes, Stage::FromResources(std::string(ResourcesItemPath)))) return false;
    s->Ready();
    engine::Log::Info("Level " + std::to_string(currentLevel_) + " of type " + currentLevelType_ + " built");
    return true;
}

// Looked up on first use and then kept. A failed lookup is not kept, so the next call tries again.
Chapter* GameController::CurrentChapter() {
    if (!currentChapter_) {
        GameHost* host = GameHost::Current();
        if (Chapter* main = host ? host->MainChapter() : nullptr)
            currentChapter_ = main->GetChapterByLevel(currentLevel_);
    }
    return currentChapter_;
}

int32_t GameController::CurrentChapterIndex() {
    // A negative index means not known yet. If the chapter is not found, the result stays -1 and
    // the search is repeated on the next call.
    if (currentChapterIndex_ < 0) {
        GameHost* host = GameHost::Current();
        if (Chapter* main = host ? host->MainChapter() : nullptr)
            currentChapterIndex_ = main->FindChapterIndex(CurrentChapter());
    }
    return currentChapterIndex_;
}

int64_t GameController::GetTotalLevelsBeforeCurrentChapter() {
    GameHost* host = GameHost::Current();
    Chapter* main = host ? host->MainChapter() : nullptr;
    // Without a main chapter the answer is -1, which cannot be mistaken for a count.
    if (!main) return -1;
    return main->GetTotalLevelsBeforeChapter(main->FindChapterIndex(CurrentChapter()));
}

void GameController::Retry(bool showInterstitial) {
    (void)showInterstitial;
    // Repeated calls during the fade must not start a second reset; no method here sets the flag
    // back.
    if (isRetrying_) return;
    isRetrying_ = true;
    if (VogController* vog = VogController::Existing()) vog->DisableInput();
    // The fader outlives the game scene, so its completion still runs while this scene is unloaded.
    PanelFade::Instance()->Show([] {
        if (VogController* vog = VogController::Existing()) vog->EnableInput();
        // Nothing to collect or release here: objects are freed when destroyed and textures when their
        // last user lets go of them.
        if (GameHost* host = GameHost::Current()) host->ResetGame();
    });
}

void GameController::NextLevel() {
    // The selection moves on before Retry starts the reset, so a build that follows reads the new
    // level.
    Level::Select(Level::SelectedLevel() + 1);
    SetGameInfo(Level::Main, Level::SelectedLevel(), {});
    Retry(false);
}

void GameController::DelayedAction(float delay, bool unscaledTime, std::function<void()> action) {
    StartCoroutine(Delayed(delay, unscaledTime, std::move(action)));
}

// The parameters are taken by value, so they live in the coroutine and remain valid after
// DelayedAction has returned. An empty action just waits.
engine::Routine GameController::Delayed(float delay, bool unscaledTime, std::function<void()> action) {
    if (unscaledTime)
        co_await engine::Wait::RealSeconds(delay);
    else
        co_await engine::Wait::Seconds(delay);
    if (action) action();
}

}  // namespace brimful
