#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/level/GameState.h"
#include "game/level/Stage.h"
#include "game/util/SceneSingleton.h"

namespace brimful {

class Chapter;

// The singleton of the game scene. Each time the game scene loads it builds one level: the level type's
// flow, the selected level's file from the main chapter, the items through the stage, then readies the
// stage. It owns the level's coarse state, the retry that reloads the game scene, and delayed steps that
// die with the scene. What the next build loads lives in static fields, the only link between one game
// scene and the next.
class GameController : public SceneSingleton<GameController> {
public:
    BRIMFUL_COMPONENT(GameController)

    // Resource folders of flow and item templates.
    static constexpr std::string_view ResourcesFlowPath = "Flows/";
    static constexpr std::string_view ResourcesItemPath = "Items/";

    // Names the level of the next build. An empty variant leaves the previous one in place.
    static void SetGameInfo(std::string_view type, int64_t level, std::string_view variant);
    // Sets or clears the hint flag carried into the next build.
    static void EnableHint() { isHint_ = true; }
    static void ConsumeHint() { isHint_ = false; }
    // What the next build loads.
    static const std::string& SelectedLevelType() { return selectedLevelType_; }
    static int64_t SelectedLevel() { return selectedLevel_; }
    static const std::string& SelectedVariant() { return selectedVariant_; }
    static bool SelectedIsHint() { return isHint_; }
    // Back to the defaults (tests).
    static void ResetStatics();

    // The stage of the game scene (set in the scene).
    engine::Handle<Stage> stage;
    // Set by the main flow (Start, End); the build sets Preparation.
    GameState gameState = GameState::Preparation;

    // Copies of the static fields, taken when the scene starts.
    const std::string& CurrentLevelType() const { return currentLevelType_; }
    int64_t CurrentLevel() const { return currentLevel_; }
    const std::string& CurrentVariant() const { return currentVariant_; }
    bool IsHint() const { return currentIsHint_; }
    // True once a retry has begun (the scene is then reloaded, so it is never cleared).
    bool IsRetrying() const { return isRetrying_; }
    bool IsGameStarted() const { return gameState == GameState::Start; }
    bool IsGameEnded() const { return gameState == GameState::End; }

    // The chapter of the current level, found on first use; nullptr without a main chapter.
    Chapter* CurrentChapter();
    // Its index in the main chain, found on first use (-1 when not found).
    int32_t CurrentChapterIndex();
    // The level count of the main chain's chapters before the current one.
    int64_t GetTotalLevelsBeforeCurrentChapter();

    // Reloads the game scene behind a fade to black; a second call in the same scene does nothing. The
    // caller sets the static fields first and shows its own interstitial (the flag is only carried).
    void Retry(bool showInterstitial);
    // Selects the next main level and reloads.
    void NextLevel();
    // Runs action after delay seconds of real time (unscaledTime) or game time. Dropped when the game
    // scene goes away first.
    void DelayedAction(float delay, bool unscaledTime, std::function<void()> action);

    // Whether the last build got as far as a ready stage.
    bool IsBuilt() const { return built_; }

    // Builds the level named by the static fields.
    void Start() override;

private:
    // The level build; false (with the error logged on the way) when a step fails.
    bool Build();
    engine::Routine Delayed(float delay, bool unscaledTime, std::function<void()> action);

    static inline std::string selectedLevelType_;
    static inline int64_t selectedLevel_ = 0;
    static inline std::string selectedVariant_;
    static inline bool isHint_ = false;

    std::string currentLevelType_;
    int64_t currentLevel_ = 0;
    std::string currentVariant_;
    bool currentIsHint_ = false;
    bool isRetrying_ = false;
    bool built_ = false;
    Chapter* currentChapter_ = nullptr;
    int32_t currentChapterIndex_ = -1;
};

}  // namespace brimful
