/*
 * Runs the app's start-up, scene changes, ads and analytics frame by frame and checks the outcome
 * through the controllers' singletons, the saved preferences and the events in KitLog. A start-up
 * test first prepares any save or remote configuration, then loads the app, sets how the publisher
 * kit initialises and steps frames. Tests that start the app more than once destroy the engine and
 * reset the run state before building the next one, so that cases do not affect each other.
 * AppAdsTest does the start-up in SetUp, so its tests begin with a running app.
 */
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/app/ShellTestFixture.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/Level.h"
#include "game/services/AudioManager.h"
#include "game/services/PanelFade.h"

using namespace brimful;

namespace {

class AppControllerTest : public shelltest::ShellTest {};

TEST_F(AppControllerTest, FirstRunGoesStraightIntoLevelOneWithoutTheMenu) {
    LoadApp();
    // With the kit initialised before any start-up frame runs, the app has nothing to wait for;
    // the test of the three-second limit covers the other case.
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    ASSERT_TRUE(WaitForGame());
    EXPECT_FALSE(Menu()->IsVisible());
    EXPECT_EQ(GameController::Instance()->CurrentLevelType(), "main");
    EXPECT_EQ(GameController::Instance()->CurrentLevel(), 1);
    EXPECT_TRUE(GameController::Instance()->IsBuilt());
    // The stand-in of the level's fade-in uncovers the built level.
    EXPECT_TRUE(RunUntil([] { return !PanelFade::Instance()->IsCovering(); }));
}

TEST_F(AppControllerTest, APlayerWithACompletedLevelSeesTheMenuFirst) {
    // The save must exist before the app starts, because start-up chooses between menu and game
    // from it. With level one won, the selected level is 2.
    WriteWonLevelOne();
    StartApp();
    EXPECT_FALSE(GameLoaded());
    EXPECT_TRUE(Menu()->IsVisible());
    EXPECT_EQ(Menu()->textLevel->GetText(), "Level 2");
    // The menu uncovers the screen.
    EXPECT_FALSE(PanelFade::Instance()->IsCovering());

    // The start button hides the menu behind the fade, then the game scene opens on the selected level.
    Menu()->buttonStart->Click();
    ASSERT_TRUE(WaitForGame());
    EXPECT_FALSE(Menu()->IsVisible());
    EXPECT_EQ(GameController::Instance()->CurrentLevel(), 2);
}

TEST_F(AppControllerTest, StartingCoinsOnlyWhenTheKeyIsAbsent) {
    struct Case {
        const char* name;
        bool stored;
        int64_t coins;
        int64_t expected;
    };
    for (const Case& c : {Case{"new player", false, 0, 100}, Case{"spent them all", true, 0, 0},
                          Case{"some left", true, 40, 40}}) {
        SCOPED_TRACE(c.name);
        // The order matters: the old engine goes first, then the run state and the save file are
        // cleared, and only then is a new engine built and the save written. Otherwise coins from
        // the previous case could hide a missing key.
        engine_.reset();
        ResetRunState();
        std::filesystem::remove(SavePath());
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        WriteSave([&] {
            Level::Complete(1, 1.0f, 0.0f);
            // The key is left out entirely for the new player, who gets 100. A stored 0 is a real
            // balance and must stay 0.
            if (c.stored) SecurePrefs::SetLong(Global::UserCoins, c.coins);
        });
        LoadApp();
        PublisherKit::Instance()->InitializeNow();
        RunStartUp();
        EXPECT_EQ(SecurePrefs::GetLong(Global::UserCoins), c.expected);
    }
}

TEST_F(AppControllerTest, RemotePlayerConfigIsCheckedAndSetsTheGroupDimension) {
    struct Case {
        const char* json;
        std::string group;
        int point;
        std::string dimension;
    };
    // Trigger points 2 and -1 are refused and become 0, while 1 is kept. A missing group falls
    // back to "0" with the default dimension. An unknown group such as "z" is kept in the
    // configuration but sets an empty dimension.
    for (const Case& c : {
             Case{R"({"playerConfig": {"group": "a", "interstitialTriggerPoint": 2}})", "a", 0,
                  "group_variant_a"},
             Case{R"({"playerConfig": {"group": "b", "interstitialTriggerPoint": 1}})", "b", 1,
                  "group_variant_b"},
             Case{R"({"playerConfig": {"interstitialTriggerPoint": -1}})", "0", 0, "group_default"},
             Case{R"({"playerConfig": {"group": "z"}})", "z", 0, ""},
         }) {
        SCOPED_TRACE(c.json);
        engine_.reset();
        ResetRunState();
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        WriteRemoteConfig(c.json);
        LoadApp();
        PublisherKit::Instance()->InitializeNow();
        RunStartUp();
        EXPECT_EQ(App()->playerConfig.group, c.group);
        EXPECT_EQ(App()->playerConfig.interstitialTriggerPoint, c.point);
        EXPECT_EQ(AnalyticsKit::CustomDimension01(), c.dimension);
    }
}

TEST_F(AppControllerTest, NoRemoteConfigurationKeepsTheDefaults) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    EXPECT_EQ(App()->playerConfig.group, "0");
    EXPECT_EQ(App()->playerConfig.interstitialTriggerPoint, 0);
}

TEST_F(AppControllerTest, AReadyKitMeansNoWaitAndASilentOneAtMostThreeSeconds) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    Frames(1);
    EXPECT_TRUE(App()->IsStarted());
    EXPECT_EQ(KitLog::Find("Publisher", "game_start").size(), 1u);

    engine_.reset();
    ResetRunState();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    LoadApp();
    // The delay is far longer than the test runs, so the app can start only by giving up the wait.
    PublisherKit::Instance()->SetInitializeDelay(1000.0f);
    // 3.0 s of 1/60 s frames: 180 frames of waiting after the first.
    Frames(175);
    // 175 frames are about 2.92 s and the ten that follow make 3.08 s, so the two checks enclose
    // the three-second limit without depending on the exact frame.
    EXPECT_FALSE(App()->IsStarted());
    Frames(10);
    EXPECT_TRUE(App()->IsStarted());
    EXPECT_FALSE(PublisherKit::Instance()->IsInitialized());
    // The player configuration never arrived: the defaults stay.
    EXPECT_EQ(App()->playerConfig.interstitialTriggerPoint, 0);
    EXPECT_EQ(App()->playerConfig.group, "0");
}

TEST_F(AppControllerTest, StartUpSwitchesMultiTouchOffStartsMusicAndHidesTheKitOverlay) {
    // Switched on first, so that finding it off afterwards shows start-up did it.
    engine::Input::SetMultiTouchEnabled(true);
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    EXPECT_FALSE(PublisherKit::Instance()->IsDebugOverlayVisible());
    ASSERT_TRUE(RunUntil([] { return AudioManager::Instance()->CurrentMusic() != nullptr; }));
    EXPECT_EQ(AudioManager::Instance()->CurrentMusic(), App()->bgm);
}

TEST_F(AppControllerTest, ResetGameReloadsTheGameScene) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    ASSERT_TRUE(WaitForGame());
    GameController* first = GameController::Instance();
    // The handle turns false once its controller is destroyed, which the raw pointer could not
    // show.
    engine::Handle<GameController> firstHandle(first);
    App()->ResetGame();
    Frames(1);
    // Between the unload and the reload there is no game controller.
    EXPECT_FALSE(firstHandle);
    ASSERT_TRUE(WaitForGame());
    // Counting the loaded scenes catches an old game scene left beside the new one, which
    // WaitForGame alone would not reveal.
    int gameScenes = 0;
    for (engine::Scene* s : E().LoadedScenes())
        gameScenes += s->Name() == Global::SceneGame ? 1 : 0;
    EXPECT_EQ(gameScenes, 1);
}

TEST_F(AppControllerTest, LoadSceneSwapsScenesBehindTheFadeWithInputBlocked) {
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    ASSERT_TRUE(WaitForGame());
    ASSERT_TRUE(RunUntil([] { return !PanelFade::Instance()->IsCovering(); }));
    App()->LoadScene(Global::SceneGame, Global::SceneGame);
    EXPECT_FALSE(VogController::Instance()->IsInputEnabled());
    EXPECT_TRUE(PanelFade::Instance()->IsFadingIn());
    // Input comes back when the swap is done, while the fade is still at full alpha. Uncovering
    // the new scene is therefore still to come at this point.
    ASSERT_TRUE(RunUntil([] { return VogController::Instance()->IsInputEnabled(); }));
    EXPECT_EQ(PanelFade::Instance()->Alpha(), 1.0f);
}

// --- ads and analytics ---

class AppAdsTest : public shelltest::ShellTest {
protected:
    // No save is written, so this is the start-up of a new player. It does not wait for the game
    // scene to finish loading.
    void SetUp() override {
        LoadApp();
        PublisherKit::Instance()->InitializeNow();
        RunStartUp();
    }
    AdSettings& Ads() { return AdMediationKit::Instance()->Settings(); }
};

TEST_F(AppAdsTest, ARewardedAdClosedBeforeTheRewardGrantsNothingAndUnblocksInput) {
    Ads().rewarded.closeEarly = true;
    bool granted = false;
    App()->ShowRewardedAds("rv_hint_level_button", [&] { granted = true; });
    EXPECT_FALSE(VogController::Instance()->IsInputEnabled());
    ASSERT_TRUE(RunUntil([] { return VogController::Instance()->IsInputEnabled(); }, 600));
    // Input is already free here; the extra frames give a late reward callback the chance to show
    // up before the check.
    Frames(5);
    EXPECT_FALSE(granted);
}

TEST_F(AppAdsTest, ARewardedAdWatchedToTheEndGrantsOnceAndReportsTheReward) {
    Ads().autoClose = true;
    Ads().countdownSeconds = 0.5f;
    // A counter rather than a flag, so that a reward granted twice would fail the test.
    int granted = 0;
    App()->ShowRewardedAds("rv_skip_level_button", [&] { ++granted; });
    ASSERT_TRUE(RunUntil([] { return VogController::Instance()->IsInputEnabled(); }, 600));
    EXPECT_EQ(granted, 1);
    auto events = KitLog::Find("Analytics", "ad");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().value("placement", ""), "rv_skip_level_button");
}

TEST_F(AppAdsTest, ARewardedAdThatIsNotReadyUnblocksInputAtOnce) {
    Ads().rewarded.ready = false;
    // Loading again makes the kit take up the changed setting, so no ad is ready when it is asked
    // for. The limit of 5 below, against 600 for a shown ad, checks that input returns quickly.
    AdMediationKit::Instance()->LoadRewarded();
    bool granted = false;
    App()->ShowRewardedAds("rv_free_coins", [&] { granted = true; });
    ASSERT_TRUE(RunUntil([] { return VogController::Instance()->IsInputEnabled(); }, 5));
    EXPECT_FALSE(granted);
}

TEST_F(AppAdsTest, AFailingInterstitialStillRunsItsCompletion) {
    // The caller continues its flow in the completion, so it must run even when no ad appears, or
    // the game would stay stuck after the level.
    Ads().interstitial.failToShow = true;
    bool completed = false;
    App()->ShowInterstitialAds(3, "level_complete", [&] { completed = true; });
    EXPECT_TRUE(RunUntil([&] { return completed; }, 5));
    // Interstitials never block input.
    EXPECT_TRUE(VogController::Instance()->IsInputEnabled());
}

TEST_F(AppAdsTest, AClosedInterstitialRunsItsCompletionAndAMissingOneIsFine) {
    Ads().interstitial.closeEarly = true;
    bool completed = false;
    App()->ShowInterstitialAds(3, "next_level_button_result", [&] { completed = true; });
    EXPECT_TRUE(RunUntil([&] { return completed; }, 600));
    // Passing no completion is allowed; the frames that follow give this ad time to close and
    // reach the point where the callback would be called.
    App()->ShowInterstitialAds(3, "retry_button_gameplay", nullptr);
    Frames(200);
}

TEST_F(AppAdsTest, ProgressionNamesPadToThreeDigits) {
    Level::Select(5);
    // -1 stands for the selected level, here 5. Other numbers are used as given, and those longer
    // than three digits are not cut.
    EXPECT_EQ(AppController::ConvertLevelForGAProgression(-1), "level005");
    struct Case {
        int64_t level;
        const char* name;
    };
    for (const Case& c :
         {Case{7, "level007"}, Case{12, "level012"}, Case{100, "level100"}, Case{1234, "level1234"}})
        EXPECT_EQ(AppController::ConvertLevelForGAProgression(c.level), c.name);
}

TEST_F(AppAdsTest, DesignEventsNameTheSelectedLevel) {
    // The tracking calls below take no level, so the name in their events comes from this
    // selection.
    Level::Select(12);
    App()->TrackSkipLevel();
    App()->TrackHint();
    auto events = KitLog::Find("Analytics", "design");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value("eventName", ""), "skip_level:level012");
    EXPECT_EQ(events[1].value("eventName", ""), "hint:level012");
    EXPECT_TRUE(log_.Contains("skip_level:level012"));
}

TEST_F(AppAdsTest, TutorialsAreReportedOnceInIncreasingOrderAndOnlyForAuthoredLevels) {
    App()->TrackTutorial(5);
    App()->TrackTutorial(3);   // after 5: nothing
    App()->TrackTutorial(5);   // again: nothing
    App()->TrackTutorial(11);  // beyond the ten authored levels: nothing
    auto events = KitLog::Find("Analytics", "design");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("eventName", ""), "tutorial:level005");
    // The stored value is the highest tutorial reported so far. Had the refused 11 been stored,
    // the valid 10 below would be rejected as a step back.
    EXPECT_EQ(SecurePrefs::GetLong(Global::UserKeyTutorial), 5);
    App()->TrackTutorial(10);
    EXPECT_EQ(SecurePrefs::GetLong(Global::UserKeyTutorial), 10);
}

TEST_F(AppAdsTest, LevelEventsCarryTheSelectedLevelAndTheAttempt) {
    Level::Select(4);
    App()->TrackLevelStart(2);
    App()->TrackLevelComplete(2);
    App()->TrackLevelFail(3);
    App()->TrackLevelRetry(4, 3, 0, "ui_gameplay");
    auto starts = KitLog::Find("Publisher", "level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].value("level", 0), 4);
    EXPECT_EQ(starts[0].value("attempt", 0), 2);
    auto restarts = KitLog::Find("Publisher", "level_restart");
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0]["additionalData"].value("placement_id", ""), "ui_gameplay");
}

TEST_F(AppAdsTest, RegainingFocusReloadsAdsThatAreNotReady) {
    Ads().rewarded.ready = false;
    AdMediationKit::Instance()->LoadRewarded();
    EXPECT_FALSE(AdMediationKit::Instance()->IsRewardedReady());
    // Changing the setting does not load an ad by itself. No frame runs before the check, so the
    // reload has to happen within the focus broadcast.
    Ads().rewarded.ready = true;
    E().BroadcastFocus(true);
    EXPECT_TRUE(AdMediationKit::Instance()->IsRewardedReady());
}

TEST_F(AppAdsTest, ButtonPressFeedbackPunchesTheScale) {
    engine::GameObject* go = engine::GameObject::Create("Button");
    // A scale other than 1 shows that the punch returns to the button's own scale and not to a
    // fixed one: below 2 after three frames, 2 again after thirty more.
    go->transform()->SetLocalScale({2, 2, 1});
    VogController::onButtonExClicked().Invoke(go->transform());
    Frames(3);
    EXPECT_LT(go->transform()->LocalScale().x, 2.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(go->transform()->LocalScale().x, 2.0f);
}

}  // namespace
