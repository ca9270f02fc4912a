/*
 * Starts the services controller on an in-process engine and checks its switches, input blocker,
 * haptics, banner reserve, remote events, attribution start and button handling. A test prepares
 * its surroundings first (screen, data files, environment, event subscriptions), then calls
 * Start(), and moves time on with Frames() where a result depends on the clock or on an update.
 * Results are read from the controller, from the singletons it feeds, such as the audio manager
 * and the ad kits, and from the calls the platform layer records. State crosses a Restart()
 * through the data folder alone, so a test that restarts must broadcast a pause first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/AttributionKit.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "game/kits/SocialKit.h"
#include "game/services/AudioManager.h"
#include "game/services/ButtonEx.h"
#include "game/services/RemoteVars.h"
#include "game/services/VogController.h"
#include "game/services/VogSettings.h"
#include "game/store/SecurePrefs.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

using brimful::SecurePrefs;
using brimful::VogController;
using engine::PlatformServices;

// Runs at the fixture's default frame of 0.02 s, so Frames(5) stands for 0.1 s in these tests.
class VogControllerTest : public servicestest::ServicesFixture {};

TEST_F(VogControllerTest, FirstRunSetsTheSwitchesALaterRunKeepsThemAsStored) {
    int initialized = 0;
    // The event is raised while Start() runs, so a subscription made after it would miss it and
    // the count would stay 0.
    VogController::onSecurePrefsInitialized().Subscribe([&] { ++initialized; });
    VogController* vog = Start();
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(VogController::IsReady());
    EXPECT_TRUE(vog->IsSecurePrefsLoaded());
    EXPECT_TRUE(vog->IsInputEnabled());
    EXPECT_FALSE(vog->IsMuted());
    EXPECT_FALSE(vog->IsSFXMuted());
    EXPECT_TRUE(vog->IsVibrationEnabled());
    // A missing switch would also read as false, so HasKey is what shows that the first run really
    // stored it.
    EXPECT_TRUE(SecurePrefs::HasKey("mute_sfx"));

    vog->ToggleMuteMusic();
    vog->ToggleMuteSFX();
    vog->ToggleVibration();
    EXPECT_TRUE(brimful::AudioManager::Instance()->IsMusicMuted());
    // The pause writes the store to disk. Without it the three toggles would be lost, since
    // Restart() keeps nothing that is in memory.
    E().BroadcastPause(true);

    // Restart() destroys the engine and returns the controller of the new one, so the earlier
    // pointer must not be used any more.
    vog = Restart();
    EXPECT_TRUE(vog->IsMuted());
    EXPECT_TRUE(vog->IsSFXMuted());
    EXPECT_FALSE(vog->IsVibrationEnabled());
    // The stored switches reach the sound player at start-up.
    EXPECT_TRUE(brimful::AudioManager::Instance()->IsMusicMuted());
    EXPECT_TRUE(brimful::AudioManager::Instance()->IsSFXMuted());

    // Both switches are on here. Toggling one and finding the other unchanged shows that they
    // reach the sound player separately.
    vog->ToggleMuteMusic();
    EXPECT_FALSE(brimful::AudioManager::Instance()->IsMusicMuted());
    EXPECT_TRUE(brimful::AudioManager::Instance()->IsSFXMuted());
}

TEST_F(VogControllerTest, ASecondControllerIsDiscarded) {
    VogController* vog = Start();
    engine::GameObject* other = engine::GameObject::Create("Other");
    // The extra controller gets one frame to go away before the objects are counted.
    other->AddComponent<VogController>();
    Frames(1);
    EXPECT_EQ(VogController::Instance(), vog);
    EXPECT_EQ(E().FindObjectsOfType<VogController>().size(), 1u);
}

TEST_F(VogControllerTest, InputBlockerSitsBelowTheAdOverlay) {
    VogController* vog = Start();
    vog->DisableInput();
    EXPECT_FALSE(vog->IsInputEnabled());
    // Input is blocked by an object that is switched on while input is off, so the flag and the
    // object's active state have to change together.
    EXPECT_TRUE(vog->InputBlocker()->ActiveSelf());
    vog->EnableInput();
    EXPECT_TRUE(vog->IsInputEnabled());
    EXPECT_LT(VogController::InputBlockerSortingOrder, 32000);
}

// Frames of 0.01 s, so that ticks can be asked for 0.03 s apart.
class HapticsTest : public servicestest::ServicesFixture {
protected:
    // With the default frame of 0.02 s, a gap of 0.03 s would fall between two frames and could
    // not be tested.
    HapticsTest() : ServicesFixture(0.01) {}
};

TEST_F(HapticsTest, TwoTicksAskedFor3HundredthsApartGiveOne) {
    VogController* vog = Start();
    // Ten frames put 0.1 s on the clock before the first request, more than the spacing under
    // test.
    Frames(10);
    vog->TriggerTaptic(1.0f);
    EXPECT_EQ(PlatformServices::HapticTicks(), 1);
    Frames(3);
    vog->TriggerTaptic(2.0f);
    EXPECT_EQ(PlatformServices::HapticTicks(), 1);
    Frames(3);
    vog->TriggerTaptic(2.0f);
    // This request comes 0.06 s after the tick that was given but 0.03 s after the refused one. It
    // passes, so the wait runs from the last tick given and a refused request does not start it
    // again.
    EXPECT_EQ(PlatformServices::HapticTicks(), 2);
    // No power, no tick, however long the wait.
    Frames(20);
    vog->TriggerTaptic(0.0f);
    EXPECT_EQ(PlatformServices::HapticTicks(), 2);
}

TEST_F(HapticsTest, VibrationOffSilencesVibrateAndTicks) {
    VogController* vog = Start();
    Frames(10);
    vog->Vibrate();
    EXPECT_EQ(PlatformServices::Vibrations(), 1);
    vog->ToggleVibration();
    // Another 0.1 s goes by, so the counts below stay put because of the switch and not because
    // the calls came too close together.
    Frames(10);
    vog->Vibrate();
    vog->TriggerTaptic(1.0f);
    EXPECT_EQ(PlatformServices::Vibrations(), 1);
    EXPECT_EQ(PlatformServices::HapticTicks(), 0);
}

TEST_F(VogControllerTest, BannerReserveOfTheTwoScreens) {
    struct Case {
        int width, height;
        float dpi;
        float bannerPx;
    };
    // 2340 px at 440 dpi is 851 dp tall: a 90 dp banner. 1280 px at 320 dpi is 640 dp: 50 dp.
    for (Case c : {Case{1080, 2340, 440.0f, 247.5f}, Case{720, 1280, 320.0f, 100.0f}}) {
        SCOPED_TRACE(c.height);
        // Pixels are dp × dpi / 160: 90 × 440 / 160 = 247.5 and 50 × 320 / 160 = 100.
        EXPECT_FLOAT_EQ(VogController::BannerHeightPx(static_cast<float>(c.height), c.dpi), c.bannerPx);
    }

    engine::Screen::Set(1080, 2340, 440.0f);
    VogController* vog = Start();
    Frames(1);
    EXPECT_EQ(VogController::SafeAreaOffset(), (engine::Rect{0, 0, 0, 0}));
    vog->bannerSimulation = true;
    Frames(1);
    // The reserve enters the second field as a plus and the fourth as a minus, so the two cancel
    // out. It is seen one frame after the flag changes, which is why a Frames(1) stands before
    // each reading.
    EXPECT_EQ(VogController::SafeAreaOffset(), (engine::Rect{0, 247.5f, 0, -247.5f}));
    vog->bannerSimulation = false;
    Frames(1);
    EXPECT_EQ(VogController::SafeAreaOffset(), (engine::Rect{0, 0, 0, 0}));
    // A banner the ad kit shows reserves the same.
    brimful::AdMediationKit::Instance()->Settings().bannerShowing = true;
    // The simulation flag is off again by now, so the reserve found below can come from the ad kit
    // alone.
    brimful::PublisherKit::Instance()->InitializeNow();
    Frames(1);
    EXPECT_EQ(VogController::SafeAreaOffset(), (engine::Rect{0, 247.5f, 0, -247.5f}));
}

TEST_F(VogControllerTest, ScreenQuestions) {
    engine::Screen::Set(1080, 2340, 440.0f);
    VogController* vog = Start();
    EXPECT_FLOAT_EQ(vog->Dpi(), 440.0f);
    // One dp is one pixel at 160 dpi, so 160 dp is one inch, which is 440 px on this screen.
    EXPECT_FLOAT_EQ(vog->DpToPx(160.0f), 440.0f);
    EXPECT_FLOAT_EQ(vog->PxToDp(440.0f), 160.0f);
    // The diagonal is the root of 1080² + 2340², about 2577.2 px, and divided by 440 dpi that
    // gives 5.857 inches.
    EXPECT_NEAR(vog->ScreenSizeInInches(), 5.857f, 0.001f);
    EXPECT_FALSE(vog->IsTablet());
    engine::Screen::Set(1600, 2560, 320.0f);  // 5 × 8 inches
    // This diagonal is about 9.43 inches. The same controller changes its answer, so the screen is
    // read at the call and not remembered from start-up.
    EXPECT_TRUE(vog->IsTablet());
}

TEST_F(VogControllerTest, AndroidApiLevelParsing) {
    struct Case {
        const char* os;
        int level;
    };
    // The expected levels fit a reader that takes the three characters after the first dash and
    // ignores blanks around the number: "33 " gives 33 and " 28" gives 28. Text that holds no such
    // number gives 0 and no error.
    const Case cases[] = {
        {"Android OS 13 / API-33 (TP1A.220624.014/7)", 33},
        {"Android OS 4.4 / API-19 (KOT49H)", 19},
        {"Android OS 9 / API- 28 (PPR1)", 28},
        {"Android OS 14 / API-34 ", 34},
        {"API-7", 0},  // fewer than 3 characters after the dash
        {"Android OS / API-xyz", 0},
        {"Linux 6.1.0-18-amd64 x86_64", 0},  // the desktop: "18-" is not a number
        {"no dash at all", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        EXPECT_EQ(VogController::ParseAndroidAPILevel(c.os), c.level);
    }
}

TEST_F(VogControllerTest, RemoteEventsAgainstNow) {
    VogController* vog = Start();
    using std::chrono::seconds;
    // Now is pinned to second 1000, so the results do not depend on the machine's clock. The start
    // and end given to ScheduleRemoteEvent are seconds counted from UnixDate.
    VogController::SetNowForTests(VogController::UnixDate + seconds(1000));
    vog->ScheduleRemoteEvent("sale", 100, 500);
    vog->ScheduleRemoteEvent("party", 900, 2000);

    EXPECT_EQ(vog->GetRemoteEventStartDate("sale"), VogController::UnixDate + seconds(100));
    EXPECT_EQ(vog->GetRemoteEventExpiredDate("sale"), VogController::UnixDate + seconds(500));
    EXPECT_FALSE(vog->IsRemoteEventActive("sale"));
    // The sale ended at 500, which is 500 s ago; the duration stops at 0 and does not go negative.
    EXPECT_EQ(vog->GetRemoteEventDuration("sale"), seconds(0));

    EXPECT_TRUE(vog->IsRemoteEventActive("party"));
    // The duration is the time left, 2000 - 1000 = 1000 s, and not the full length of 1100 s from
    // 900 to 2000.
    EXPECT_EQ(vog->GetRemoteEventDuration("party"), seconds(1000));

    EXPECT_EQ(vog->GetRemoteEventStartDate(""), VogController::ZeroDate());
    EXPECT_EQ(vog->GetRemoteEventExpiredDate(""), VogController::ZeroDate());
    // ZeroDate lies before the epoch, so "no such event" cannot be confused with an event that
    // starts at second 0.
    EXPECT_LT(VogController::ZeroDate(), VogController::UnixDate);
}

TEST_F(VogControllerTest, RemoteVariablesAreLoadedOnceWhenTheAdKitIsUp) {
    // The file has to be in place before the ad kit comes up, because that is when the variables
    // are taken over.
    WriteData(brimful::PublisherKit::RemoteConfigFile, R"({"variables": {"saleFinish": "5000"}})");
    int updated = 0;
    VogController::onRemoteVarsUpdated().Subscribe([&] { ++updated; });
    VogController* vog = Start();
    VogController::SetNowForTests(VogController::UnixDate + std::chrono::seconds(1000));
    vog->ScheduleRemoteEvent("sale", 100, 500);
    // A delay of 0.05 s is two and a half frames: after one frame the kit is still down, after six
    // (0.12 s) it is up.
    brimful::PublisherKit::Instance()->SetInitializeDelay(0.05f);
    Frames(1);
    EXPECT_FALSE(vog->IsAdKitInitialized());
    // Now is 1000 and the default end is 500, so the sale is over until the remote end of 5000
    // arrives.
    EXPECT_FALSE(vog->IsRemoteEventActive("sale"));
    Frames(5);
    EXPECT_TRUE(vog->IsAdKitInitialized());
    EXPECT_EQ(updated, 1);
    // The remote expiry replaced the default and is kept for the next start.
    EXPECT_TRUE(vog->IsRemoteEventActive("sale"));
    EXPECT_EQ(SecurePrefs::GetString("RemoteVars_saleFinish"), "5000");
    // The remote file names no start, so the default of 100 stands and is stored beside the remote
    // end.
    EXPECT_EQ(SecurePrefs::GetString("RemoteVars_saleStart"), "100");
    Frames(5);
    EXPECT_EQ(updated, 1);
}

TEST_F(VogControllerTest, AttributionStartsWhenThePublisherKitIsUp) {
    Start();
    EXPECT_FALSE(VogController::IsAttributionInitialized());
    brimful::PublisherKit::Instance()->InitializeNow();
    // InitializeNow() finishes inside the call, and attribution starts within it too, so no frame
    // is needed before the checks.
    EXPECT_TRUE(VogController::IsAttributionInitialized());
    EXPECT_TRUE(brimful::SocialKit::IsInitialized());
    ASSERT_TRUE(brimful::AttributionKit::IsStarted());
    const auto& config = brimful::AttributionKit::Current()->GetConfig();
    EXPECT_EQ(config.appToken, brimful::VogSettings::Load().appToken);
    EXPECT_TRUE(brimful::VogSettings::IsValidAppToken(config.appToken));
    EXPECT_EQ(config.environment, brimful::AttributionKit::Environment::Production);
    EXPECT_EQ(config.logLevel, brimful::AttributionKit::LogLevel::Info);
    EXPECT_TRUE(config.sendInBackground);
    EXPECT_TRUE(log_.Has(engine::Log::Level::Info, "Tarskkit Initialized"));
}

TEST_F(VogControllerTest, AppTokenFromTheEnvironmentAndARefusedToken) {
    ::setenv(brimful::VogSettings::AppTokenVariable, "zz9zz9zz9zz9", 1);
    EXPECT_EQ(brimful::VogSettings::Load().appToken, "zz9zz9zz9zz9");
    ::setenv(brimful::VogSettings::AppTokenVariable, "Not-A-Token!", 1);
    // The settings are read during Start(), so the refused token must be in the environment by
    // now. It is removed straight afterwards to keep it out of later tests in the same process.
    Start();
    ::unsetenv(brimful::VogSettings::AppTokenVariable);
    // The refused token does have 12 characters, so it fails on its capitals and punctuation and
    // not on its length.
    EXPECT_TRUE(log_.Contains("attribution app token is not 12 lowercase letters and digits"));
    brimful::PublisherKit::Instance()->InitializeNow();
    // The publisher kit being up is not enough: a refused token keeps attribution off for this
    // run.
    EXPECT_FALSE(VogController::IsAttributionInitialized());
    EXPECT_FALSE(brimful::AttributionKit::IsStarted());
}

TEST_F(VogControllerTest, ButtonExClicksSoundAndReportOnlyWhenInteractable) {
    VogController* vog = Start();
    vog->soundClick = engine::AudioClip::Silent("click", 0.1f);
    std::vector<engine::Transform*> reported;
    VogController::onButtonExClicked().Subscribe([&](engine::Transform* t) { reported.push_back(t); });

    engine::RectTransform* rt = engine::RectTransform::CreateObject("Button");
    auto* button = rt->gameObject()->AddComponent<brimful::ButtonEx>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    engine::PointerEventData data;
    button->OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], button->transform());
    // The click sound is recognised by the clip left on the effects source, so no sound has to be
    // heard.
    EXPECT_EQ(brimful::AudioManager::Instance()->SFXSource()->clip, vog->soundClick);

    // From code the same; a secondary pointer button does not click.
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported.size(), 2u);
    data.button = 1;
    button->OnPointerClick(data);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported.size(), 2u);
    // Back to the primary button, so that the next refusal can come from SetInteractable(false)
    // alone.
    data.button = 0;

    button->SetInteractable(false);
    // The earlier clicks left the sound on the source. It is cleared here, or a silent click could
    // not be told from one that played.
    brimful::AudioManager::Instance()->SFXSource()->clip = nullptr;
    button->OnPointerClick(data);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(brimful::AudioManager::Instance()->SFXSource()->clip, nullptr);
}

TEST_F(VogControllerTest, RateUsOpensTheStorePageOfTheAppId) {
    VogController* vog = Start();
    int rated = 0, dismissed = 0;
    vog->ShowRateUs(
        "com.example.game&x=1", "Rate", "Like it?", "Rate", "No", "Later", [&] { ++rated; }, {}, {},
        [&] { ++dismissed; });
    ASSERT_EQ(PlatformServices::MessageBoxes().size(), 1u);
    EXPECT_EQ(PlatformServices::MessageBoxes()[0].buttons, (std::vector<std::string>{"Rate", "No", "Later"}));
    // The first callback belongs to the first button and has already run when ShowRateUs returns,
    // while the last one, for a dismissal, has not.
    EXPECT_EQ(rated, 1);
    EXPECT_EQ(dismissed, 0);
    ASSERT_EQ(PlatformServices::OpenedUrls().size(), 1u);
    // The id is percent-encoded, & as %26 and = as %3D, so "x=1" stays part of the id and does not
    // become a second query parameter.
    EXPECT_EQ(PlatformServices::OpenedUrls()[0], "market://details?id=com.example.game%26x%3D1");
}

}  // namespace
