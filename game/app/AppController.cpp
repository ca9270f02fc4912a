/*
 * Drives the game from start-up to level loading and stands between the level code and the ad,
 * analytics and store services. Awake hooks up the store, button and menu events and publishes the
 * object as the current GameHost; Start then runs a coroutine that waits a bounded time for the
 * publisher kit before it opens the menu or a level. Ad callbacks turn into analytics events and,
 * for rewarded ads, into the release of the input lock. The tracking calls take the selected level
 * from Level unless the caller passes one. Event handlers reach the controller through a Handle,
 * so one that fires after its destruction does nothing.
 */
#include "game/app/AppController.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Cosmetics.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/AdOverlay.h"
#include "game/kits/AnalyticsKit.h"
#include "game/kits/PublisherKit.h"
#include "game/level/Chapter.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/services/AudioManager.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/services/WindowManager.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/UIMainMenuController.h"
#include "game/water/ColorTemplate.h"

namespace brimful {

namespace {

using AdAction = AnalyticsKit::AdAction;
using AdType = AnalyticsKit::AdType;

// The network name is asked for as each event is sent, so it is the one the mediation kit reports
// at that moment, not when the ad was requested.
void AdEvent(AdAction action, AdType type, const std::string& placementId) {
    AnalyticsKit::NewAdEvent(action, type, AdMediationKit::Instance()->NetworkName(), placementId);
}

}  // namespace

// The base class settles which controller is the instance, so it has to run first. A controller
// that loses returns before it subscribes or replaces the current GameHost.
void AppController::Awake() {
    SceneSingleton<AppController>::Awake();
    if (Instance() != this) return;
    engine::Handle<AppController> self(this);
    prefsSubscription_ = VogController::onSecurePrefsInitialized().Subscribe([self] {
        if (AppController* app = self.Get()) app->OnSecurePrefsInitialized();
    });
    buttonSubscription_ = VogController::onButtonExClicked().Subscribe([self](engine::Transform* t) {
        if (AppController* app = self.Get()) app->OnButtonExClicked(t);
    });
    if (UIMainMenuController* menu = menuController.Get()) {
        menuSubscription_ = menu->onStartClicked.Subscribe([self] {
            if (AppController* app = self.Get()) app->LoadGame();
        });
    }
    GameHost::SetCurrent(this);
    if (colorTemplate) ColorTemplate::SetCurrent(colorTemplate);
}

// Undoes Awake. The globals are cleared only while they still point at this controller's own
// objects, so destroying a second controller leaves the first one's in place.
void AppController::OnDestroy() {
    if (prefsSubscription_) VogController::onSecurePrefsInitialized().Unsubscribe(prefsSubscription_);
    if (buttonSubscription_) VogController::onButtonExClicked().Unsubscribe(buttonSubscription_);
    // The menu may have been destroyed earlier; its Handle then gives null and there is nothing
    // left to unsubscribe from.
    if (UIMainMenuController* menu = menuController.Get())
        if (menuSubscription_) menu->onStartClicked.Unsubscribe(menuSubscription_);
    if (GameHost::Current() == this) GameHost::SetCurrent(nullptr);
    // The template goes with the controller that brought it; a later read loads the asset again.
    if (colorTemplate && ColorTemplate::Current() == colorTemplate.get()) ColorTemplate::SetCurrent(nullptr);
    SceneSingleton<AppController>::OnDestroy();
}

void AppController::Start() {
    // A second controller that lost to the instance stays idle.
    if (Instance() != this) return;
    StartCoroutine(StartRoutine());
}

engine::Routine AppController::StartRoutine() {
    playerConfig = PlayerConfig{};
    // The game reads one pointer.
    engine::Input::SetMultiTouchEnabled(false);
    // Read before the wait below, so the choice between level and menu rests on the progress found
    // at start-up.
    bool loadGameDirectly = Level::CompletedLevels() <= 0;

    // A phone that asks for tracking consent would ask first and start analytics on any answer; the
    // desktop has no such request.
    AnalyticsKit::Initialize();

    // A starting purse, once: a key that exists (even at 0 coins) gets nothing.
    if (!SecurePrefs::HasKey(Global::UserCoins)) SecurePrefs::AddLong(Global::UserCoins, StartingCoins);
    // The default glass skin, owned and worn by every player.
    Cosmetics::Initialize();

    PublisherKit* kit = PublisherKit::Instance();
    engine::Handle<AppController> self(this);
    // Registered before the wait, but the loop tests only IsInitialized, so nothing below may
    // count on the remote values having arrived; until then playerConfig holds its defaults.
    kit->OnAdMediationInitialized([self] {
        if (AppController* app = self.Get()) app->ApplyRemotePlayerConfig();
    });

    float timer = 0.0f;
    // Start-up goes on when the kit is ready or the time is used up, whichever is first. The
    // frame's time is added after the frame, so the wait can overrun by part of one: with a limit
    // of 1.0 and frames of 0.4 it would end at 1.2.
    while (!kit->IsInitialized() && timer < Global::InitializeTarskKitDelay) {
        co_await engine::Wait::NextFrame();
        timer += engine::Time::DeltaTime();
    }

    TrackGameStart();
    // In edit mode with levels already completed neither branch runs, yet the music and the
    // started flag below still follow.
    if (loadGameDirectly) {
        engine::Log::Info("Start-up: first run, straight into level " +
                          std::to_string(Level::SelectedLevel()));
        LoadGame();
    } else if (!IsEditMode()) {
        engine::Log::Info("Start-up: main menu at level " + std::to_string(Level::SelectedLevel()));
        if (UIMainMenuController* menu = menuController.Get()) menu->Show();
    }
    PublisherKit::Instance()->HideDebugOverlay();
    if (bgm) AudioManager::Instance()->PlayMusic(bgm);
    // Set as the last step, so it stays unset during the whole wait for the kit.
    started_ = true;
}

// Passes each current value to the kit as the fallback, then checks the result before the game
// uses it.
void AppController::ApplyRemotePlayerConfig() {
    PublisherKit* kit = PublisherKit::Instance();
    playerConfig.group = kit->RemoteString("group", playerConfig.group);
    playerConfig.interstitialTriggerPoint =
        kit->RemoteInt("interstitialTriggerPoint", playerConfig.interstitialTriggerPoint);

    const std::string& group = playerConfig.group;
    engine::Log::Info("Player config group: " + group);
    // A group other than these three is kept in playerConfig but sets no analytics dimension.
    if (group == Global::ABTestingGroupDefault)
        AnalyticsKit::SetCustomDimension01("group_default");
    else if (group == Global::ABTestingGroupA || group == Global::ABTestingGroupB)
        AnalyticsKit::SetCustomDimension01("group_variant_" + group);

    int32_t point = playerConfig.interstitialTriggerPoint;
    // Only 0 and 1 are accepted; 2 or -1 becomes 0. The local copy keeps the refused number for
    // the log line.
    if (point < 0 || point > 1) {
        engine::Log::Info("Player config interstitial trigger point " + std::to_string(point) +
                          " is out of range; changed to 0");
        playerConfig.interstitialTriggerPoint = 0;
    }
    engine::Log::Info(
        std::string("Player config interstitial trigger point: ") +
        std::to_string(playerConfig.interstitialTriggerPoint) +
        (playerConfig.interstitialTriggerPoint == 1 ? " (Before next button)" : " (After next button)"));
}

void AppController::LoadGame() {
    // Captures nothing, so it can run after the menu's hide without needing this controller. The
    // selected level is read at that point, and the game info is set before the scene that uses it
    // is requested.
    auto continuation = [] {
        GameController::SetGameInfo(Level::Main, Level::SelectedLevel(), {});
        engine::Engine::Current().LoadSceneAsync(Global::SceneGame);
    };
    UIMainMenuController* menu = menuController.Get();
    if (menu && menu->IsVisible())
        menu->Hide(continuation);
    else
        continuation();
}

void AppController::ResetGame() {
    StartCoroutine(ResetGameRoutine());
}

engine::Routine AppController::ResetGameRoutine() {
    engine::AsyncOperationPtr unload = engine::Engine::Current().UnloadSceneAsync(Global::SceneGame);
    // The same scene is loaded again below, so the old copy must be gone first or the two would
    // overlap.
    while (!unload->IsDone())
        co_await engine::Wait::NextFrame();
    engine::Engine::Current().LoadSceneAsync(Global::SceneGame);
}

void AppController::LoadScene(std::string_view unloadSceneName, std::string_view loadSceneName) {
    VogController::Instance()->DisableInput();
    // The names are copied into strings because the callback may run after the caller's views have
    // expired. Input returns once both scene requests are made, without waiting for them to
    // finish.
    PanelFade::Instance()->Show([unload = std::string(unloadSceneName), load = std::string(loadSceneName)] {
        engine::Engine::Current().LoadSceneAsync(load);
        engine::Engine::Current().UnloadSceneAsync(unload);
        VogController::Instance()->EnableInput();
    });
}

void AppController::OnSecurePrefsInitialized() {
    engine::Input::SetMultiTouchEnabled(false);
}

void AppController::OnButtonExClicked(engine::Transform* transform) {
    VogController::Instance()->TriggerTaptic(1.0f);
    if (!transform) return;
    // Finishes a punch still running, so that the scale read next is the resting one. Otherwise
    // quick clicks would take a half-shrunk button as the base and its size would drift.
    engine::Tweens::Complete(transform);
    engine::Vector3 scale = transform->LocalScale();
    // The punch is relative to the button's size: a scale of 2 gives an offset of -0.3. Unscaled
    // time lets it play while the game is paused through the time scale.
    engine::Tweens::PunchScale(transform, scale * -0.15f, 0.2f, 1, 1.0f).SetUnscaledTime(true);
}

void AppController::LateUpdate() {
    WindowManager::ProcessQueue();
}

void AppController::OnApplicationFocus(bool focused) {
    if (focused) ReloadAds();
}

// --- ads ---

void AppController::ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) {
    // Input stays locked until the ad is hidden or fails to display; a new way for the request to
    // end must unlock it too.
    VogController::Instance()->DisableInput();
    AdRequest request;
    request.placementId = placementId;
    request.kitAnalytics = true;
    // The caller's onComplete runs only when the reward is granted, so closing the ad early or
    // failing to show it gives nothing.
    request.onRewardGranted = [placementId, onComplete = std::move(onComplete)] {
        AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, placementId);
        if (onComplete) onComplete();
    };
    request.onDisplayed = [placementId] { AdEvent(AdAction::Show, AdType::RewardedVideo, placementId); };
    request.onHidden = [] { VogController::Instance()->EnableInput(); };
    request.onFailedToDisplay = [placementId] {
        AdEvent(AdAction::FailedShow, AdType::RewardedVideo, placementId);
        VogController::Instance()->EnableInput();
    };
    request.onClicked = [placementId] { AdEvent(AdAction::Clicked, AdType::RewardedVideo, placementId); };
    AdMediationKit::Instance()->ShowRewarded(std::move(request), -1);
}

void AppController::ShowInterstitialAds(int level, const std::string& placementId,
                                        std::function<void()> onComplete) {
    AdRequest request;
    request.placementId = placementId;
    request.level = level;
    request.kitAnalytics = true;
    request.onDisplayed = [placementId] { AdEvent(AdAction::Show, AdType::Interstitial, placementId); };
    // Unlike a rewarded ad, an interstitial continues the caller's flow on failure as well as on
    // hiding, so a missing ad doesn't hold the player up. Both callbacks need onComplete, hence
    // the copies.
    request.onHidden = [onComplete] {
        if (onComplete) onComplete();
    };
    request.onFailedToDisplay = [placementId, onComplete] {
        AdEvent(AdAction::FailedShow, AdType::Interstitial, placementId);
        if (onComplete) onComplete();
    };
    request.onClicked = [placementId] { AdEvent(AdAction::Clicked, AdType::Interstitial, placementId); };
    AdMediationKit::Instance()->ShowInterstitial(std::move(request), -1);
}

void AppController::ReloadAds() {
    // Focus can arrive while StartRoutine is still waiting for the kit; no ad is requested before
    // the kit is initialized.
    if (!PublisherKit::Instance()->IsInitialized()) return;
    AdMediationKit* ads = AdMediationKit::Instance();
    if (!ads->IsRewardedReady()) ads->LoadRewarded();
    if (!ads->IsInterstitialReady()) ads->LoadInterstitial();
}

// --- analytics ---

void AppController::TrackGameStart() {
    engine::Log::Info("TrackGameStart");
    PublisherKit::Instance()->TrackGameStart();
}

void AppController::TrackLevelStart(int attemptNum) {
    auto level = static_cast<int32_t>(Level::SelectedLevel());
    engine::Log::Info("TrackLevelStart level " + std::to_string(level) + " attempt " +
                      std::to_string(attemptNum));
    PublisherKit::Instance()->TrackLevelStart(level, attemptNum);
}

void AppController::TrackLevelComplete(int attemptNum) {
    auto level = static_cast<int32_t>(Level::SelectedLevel());
    engine::Log::Info("TrackLevelComplete level " + std::to_string(level) + " attempt " +
                      std::to_string(attemptNum));
    PublisherKit::Instance()->TrackLevelComplete(level, attemptNum);
}

void AppController::TrackLevelFail(int attemptNum) {
    auto level = static_cast<int32_t>(Level::SelectedLevel());
    engine::Log::Info("TrackLevelFail level " + std::to_string(level) + " attempt " +
                      std::to_string(attemptNum));
    PublisherKit::Instance()->TrackLevelFail(level, attemptNum);
}

// Takes the level from the caller, where the start, complete and fail events read the selected
// one.
void AppController::TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID) {
    engine::Log::Info("TrackLevelRetry level " + std::to_string(level) + " attempt " +
                      std::to_string(attemptNum) + " score " + std::to_string(score) + " placement_id " +
                      placementID);
    PublisherKit::Instance()->TrackLevelRestart(level, attemptNum, score, {{"placement_id", placementID}});
}

void AppController::TrackSkipLevel() {
    // Passing -1 means the selected level: at level 12 the event is "skip_level:level012".
    std::string event = "skip_level:" + ConvertLevelForGAProgression(-1);
    engine::Log::Info("TrackSkipLevel " + event);
    AnalyticsKit::NewDesignEvent(event);
}

void AppController::TrackHint() {
    std::string event = "hint:" + ConvertLevelForGAProgression(-1);
    engine::Log::Info("TrackHint " + event);
    AnalyticsKit::NewDesignEvent(event);
}

// The store keeps the last level reported, which makes each report a one-time event. With 3
// stored, level 4 sends "tutorial:level004" and stores 4; after that, levels 4 and below are
// refused.
void AppController::TrackTutorial(int64_t level) {
    if (!IsLevelTutorialValid(level)) return;
    std::string event = "tutorial:" + ConvertLevelForGAProgression(level);
    engine::Log::Info("TrackTutorial " + event);
    AnalyticsKit::NewDesignEvent(event);
    SecurePrefs::SetLong(Global::UserKeyTutorial, level);
}

// Accepts levels above the stored one up to and including the last level of all chapters; without
// a main chapter no level is valid.
bool AppController::IsLevelTutorialValid(int64_t level) const {
    if (!mainChapter) return false;
    return SecurePrefs::GetLong(Global::UserKeyTutorial) < level &&
           level <= mainChapter->LevelCountFromAllChapters();
}

std::string AppController::ConvertLevelForGAProgression(int64_t level) {
    if (level == -1) level = Level::SelectedLevel();
    char digits[32];
    // Pads to at least three digits and never cuts: 7 gives "level007", 1234 gives "level1234".
    // The longest 64-bit number takes 20 characters, so the buffer suffices.
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(level));
    return std::string("level") + digits;
}

}  // namespace brimful
