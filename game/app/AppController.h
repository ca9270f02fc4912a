#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/app/PlayerConfig.h"
#include "game/level/GameHost.h"
#include "game/util/SceneSingleton.h"

namespace engine {
class AudioClip;
class Transform;
}  // namespace engine

namespace brimful {

class Chapter;
class ColorTemplate;
class UIMainMenuController;

// The singleton of the application scene, the scene loaded first and kept for the whole run. Its start
// routine gives a new player the starting coins, waits a little for the publisher kit and then goes
// straight into a level on a first run or shows the main menu; it loads the game scene "Game" additively
// and reloads it for every retry and next level. It is also the one place through which the game shows
// ads and reports to analytics.
class AppController : public SceneSingleton<AppController>, public GameHost {
public:
    BRIMFUL_COMPONENT(AppController)

    // Coins a new player starts with.
    static constexpr int64_t StartingCoins = 100;

    // --- set in the scene ---
    // First chapter of the main level chain: every level lookup and count starts here.
    Chapter* mainChapter = nullptr;
    // Background music, started at the end of start-up.
    std::shared_ptr<engine::AudioClip> bgm;
    // The main menu.
    engine::Handle<UIMainMenuController> menuController;
    // The colour names and mixing table the water and the glasses read; made the game's template
    // (ColorTemplate::Current) when the controller wakes.
    std::shared_ptr<ColorTemplate> colorTemplate;

    // Made by the start routine; changed once, when the remote player configuration arrives.
    PlayerConfig playerConfig;

    // False in the game; when true the main menu is not shown at start-up.
    bool IsEditMode() const { return isEditMode_; }
    // Whether the start routine has run to its end.
    bool IsStarted() const { return started_; }

    // Enters the game scene with the selected main level, behind the menu's fade when it is shown.
    void LoadGame();
    // Unloads the game scene and loads it again once the unload is done.
    void ResetGame() override;
    // The chapter chain set in the scene.
    Chapter* MainChapter() const override { return mainChapter; }
    int32_t InterstitialTriggerPoint() const override { return playerConfig.interstitialTriggerPoint; }
    // Swaps two scenes behind a fade, with input blocked until the fade is over.
    void LoadScene(std::string_view unloadSceneName, std::string_view loadSceneName);
    // The settings store is ready: multi-touch goes off.
    void OnSecurePrefsInitialized();
    // Press feedback of every extended button: a haptic tap, then a short punch of its scale.
    void OnButtonExClicked(engine::Transform* transform);

    // --- ads ---
    // Shows a rewarded video with input blocked until it closes or fails; onComplete runs only when the
    // reward is granted.
    void ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) override;
    // Shows an interstitial; onComplete (may be empty) runs when it closes or fails to show. Callers go on
    // at once.
    void ShowInterstitialAds(int level, const std::string& placementId,
                             std::function<void()> onComplete) override;
    // Loads the ads that are not ready (when the publisher kit is up).
    void ReloadAds();

    // --- analytics (each also writes a debug log line with its values) ---
    // The publisher kit's game-start event.
    void TrackGameStart();
    // The publisher kit's level events for the selected level and the attempt, without a score.
    void TrackLevelStart(int attemptNum) override;
    void TrackLevelComplete(int attemptNum) override;
    void TrackLevelFail(int attemptNum);
    // The publisher kit's level restart, with {"placement_id": placementID} as additional data.
    void TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID) override;
    // Design events "skip_level:" and "hint:" with the selected level's progression name.
    void TrackSkipLevel() override;
    void TrackHint() override;
    // Reports a tutorial level once, in increasing order, and never for repeated levels beyond the
    // authored ones; the level reported last is kept under "user_tutorial".
    void TrackTutorial(int64_t level) override;
    // Whether level is above the one reported last and within the authored levels of the main chain.
    bool IsLevelTutorialValid(int64_t level) const;
    // "level" + the level number padded to at least 3 digits; -1 stands for the selected level.
    static std::string ConvertLevelForGAProgression(int64_t level);

    // The player-configuration step: the remote values, the A/B dimension and the trigger point check.
    void ApplyRemotePlayerConfig();

    // Listens to the services controller's store and button events and hands the colour template on.
    void Awake() override;
    void OnDestroy() override;
    // Runs the start routine.
    void Start() override;
    // Works off the window manager's queue after the frame's other updates.
    void LateUpdate() override;
    // Regaining focus reloads the ads.
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine StartRoutine();
    engine::Routine ResetGameRoutine();

    bool isEditMode_ = false;
    bool started_ = false;
    int prefsSubscription_ = 0;
    int buttonSubscription_ = 0;
    int menuSubscription_ = 0;
};

}  // namespace brimful
