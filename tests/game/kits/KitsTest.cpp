/*
 * Checks the publisher, mediation, analytics and attribution kits through what they leave behind:
 * return values, log lines and the event records of KitLog. Time moves only through Frames(), at
 * 0.02 s a frame, so delays and countdowns are worked out as frame counts. Files and settings that
 * a kit reads while starting are put in place before its Instance() or InitializeNow() call. The
 * ad tests share a fixture that brings mediation up first and collects the callbacks of a request
 * in order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/kits/AdMediationKit.h"
#include "game/kits/AdOverlay.h"
#include "game/kits/AdSettings.h"
#include "game/kits/AnalyticsKit.h"
#include "game/kits/AttributionKit.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "tests/game/kits/KitFixture.h"

namespace {

using brimful::AdMediationKit;
using brimful::AdRequest;
using brimful::AdSettings;
using brimful::KitLog;
using brimful::PublisherKit;

class PublisherKitTest : public kittest::KitFixture {};

// The publisher kit brings the mediation kit up with it, so both flags must change together once
// the delay has passed, and a hook registered beforehand must wait for that moment.
TEST_F(PublisherKitTest, InitialisesAfterItsDelayAndRunsMediationHooksOnce) {
    PublisherKit* kit = PublisherKit::Instance();
    kit->SetInitializeDelay(0.1f);
    int raised = 0, early = 0, late = 0;
    kit->onInitialized().Subscribe([&] { ++raised; });
    kit->OnAdMediationInitialized([&] { ++early; });

    Frames(3);  // 0.06 s of 0.1
    EXPECT_FALSE(kit->IsInitialized());
    EXPECT_FALSE(AdMediationKit::Instance()->IsInitialized());
    EXPECT_EQ(early, 0);

    // Eight frames in all make 0.16 s, which is past the delay of 0.1 s.
    Frames(5);
    EXPECT_TRUE(kit->IsInitialized());
    EXPECT_TRUE(AdMediationKit::Instance()->IsInitialized());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(early, 1);

    // A hook asked for after the fact runs at once.
    kit->OnAdMediationInitialized([&] { ++late; });
    EXPECT_EQ(late, 1);
    // Extra frames give a repeated initialisation the chance to show up in the counters and in the
    // log.
    Frames(5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(KitLog::Find("Publisher", "initialized").size(), 1u);
}

// The settings are handed over before the publisher kit is first asked for, so that it can take
// its delay from them. A delay of 0 still needs one frame: the kit is not up straight after
// Instance().
TEST_F(PublisherKitTest, DelayComesFromTheAdSettings) {
    AdSettings settings;
    settings.initializeSeconds = 0.0f;
    AdMediationKit::Instance()->SetSettings(settings);
    PublisherKit* kit = PublisherKit::Instance();
    EXPECT_FALSE(kit->IsInitialized());
    Frames(1);
    EXPECT_TRUE(kit->IsInitialized());
}

// A missing remote file is a normal state and not a fault: each lookup gives back the default
// passed by the caller, and no error is logged.
TEST_F(PublisherKitTest, AbsentRemoteFileLeavesEveryDefault) {
    PublisherKit* kit = PublisherKit::Instance();
    kit->InitializeNow();
    EXPECT_EQ(kit->RemoteString("group", "0"), "0");
    EXPECT_EQ(kit->RemoteInt("interstitialTriggerPoint", 0), 0);
    EXPECT_EQ(AdMediationKit::Instance()->GetRemoteVariable("x", "7"), "7");
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);
}

TEST_F(PublisherKitTest, RemoteFileGivesPlayerConfigurationAndVariables) {
    // Must be on disk before Instance(), which is when the file is read. The two objects are
    // served by different kits: playerConfig by the publisher kit, variables by the mediation kit.
    WriteData(PublisherKit::RemoteConfigFile,
              R"({"playerConfig": {"group": "a", "interstitialTriggerPoint": 2, "bad": [1]},
                  "variables": {"eventStart": "100", "plain": 250, "flag": true}})");
    PublisherKit* kit = PublisherKit::Instance();
    AdMediationKit* ads = AdMediationKit::Instance();
    EXPECT_EQ(kit->RemoteString("group", "0"), "a");
    EXPECT_EQ(kit->RemoteInt("interstitialTriggerPoint", 0), 2);
    EXPECT_EQ(kit->RemoteString("missing", "dflt"), "dflt");
    // Before the mediation is up its remote variable service has only the defaults.
    EXPECT_EQ(ads->GetRemoteVariable("eventStart", "0"), "0");
    kit->InitializeNow();
    EXPECT_EQ(ads->GetRemoteVariable("eventStart", "0"), "100");
    // Mediation variables are handed out as text whatever their JSON type, so the number 250
    // becomes "250" and the flag true becomes "True" with a capital letter, the same spelling as
    // the "False" default.
    EXPECT_EQ(ads->GetRemoteVariable("plain", "0"), "250");
    EXPECT_EQ(ads->GetRemoteVariable("flag", "False"), "True");
    EXPECT_EQ(ads->GetRemoteVariable("other", "x"), "x");
    // A field of the wrong kind is an error and keeps the default.
    EXPECT_EQ(kit->RemoteInt("bad", 5), 5);
    EXPECT_TRUE(log_.Contains("\"bad\" is not a 32-bit integer"));
}

TEST_F(PublisherKitTest, MalformedRemoteFileIsLoggedAndIgnored) {
    WriteData(PublisherKit::RemoteConfigFile, "{ not json");
    PublisherKit* kit = PublisherKit::Instance();
    // The error is there as soon as the kit exists, before any value has been asked for.
    EXPECT_TRUE(log_.Contains("Remote configuration is not a JSON object"));
    EXPECT_EQ(kit->RemoteString("group", "0"), "0");
}

TEST_F(PublisherKitTest, FilesNestedTooDeepAreRefusedUnparsedAndTheDefaultsStay) {
    // The brackets balance, so this is well-formed JSON and depth is the one reason to refuse it.
    // With 100000 levels, a parser or destructor that recurses per level could exhaust the stack,
    // hence the check before parsing.
    const std::string deep = "{\"group\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    WriteData(PublisherKit::RemoteConfigFile, deep);
    PublisherKit* kit = PublisherKit::Instance();
    EXPECT_TRUE(log_.Contains("Remote configuration is nested deeper than 64 levels"));
    EXPECT_EQ(kit->RemoteString("group", "0"), "0");
    WriteData("ads.json", deep);
    AdSettings ads = AdSettings::LoadFrom(dir_ / "ads.json");
    // The default value, which shows that nothing from the refused file was applied.
    EXPECT_TRUE(ads.rewarded.ready);
    EXPECT_TRUE(log_.Contains("Ad settings are nested deeper than 64 levels"));
}

// Each tracking call must leave one record under its own event name, with its arguments as named
// fields.
TEST_F(PublisherKitTest, LevelEventsAndTheDebugOverlay) {
    PublisherKit* kit = PublisherKit::Instance();
    kit->TrackGameStart();
    kit->TrackLevelStart(5, 2);
    kit->TrackLevelComplete(5, 2);
    kit->TrackLevelFail(6, 1);
    kit->TrackLevelRestart(6, 3, 0, {{"placement_id", "ui_gameplay"}});
    ASSERT_EQ(KitLog::Find("Publisher", "game_start").size(), 1u);
    auto start = KitLog::Find("Publisher", "level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["level"], 5);
    EXPECT_EQ(start[0]["attempt"], 2);
    EXPECT_EQ(KitLog::Find("Publisher", "level_complete").size(), 1u);
    EXPECT_EQ(KitLog::Find("Publisher", "level_fail")[0]["level"], 6);
    auto restart = KitLog::Find("Publisher", "level_restart");
    ASSERT_EQ(restart.size(), 1u);
    EXPECT_EQ(restart[0]["score"], 0);
    // The caller's extra fields stay nested under additionalData, where they cannot overwrite
    // fields such as level or score.
    EXPECT_EQ(restart[0]["additionalData"]["placement_id"], "ui_gameplay");

    EXPECT_TRUE(kit->IsDebugOverlayVisible());
    kit->HideDebugOverlay();
    EXPECT_FALSE(kit->IsDebugOverlayVisible());
}

// --- event log ---

class KitLogTest : public kittest::KitFixture {};

// One event goes to three places: the log, the list in memory and a file with one JSON object per
// line. The four calls below, setting the dimension included, must therefore give four lines in
// call order.
TEST_F(KitLogTest, EveryEventIsALogLineAndOneJsonLineInTheDataFolder) {
    brimful::AnalyticsKit::Initialize();
    brimful::AnalyticsKit::NewDesignEvent("hint:level005");
    brimful::AnalyticsKit::NewAdEvent(brimful::AnalyticsKit::AdAction::RewardReceived,
                                      brimful::AnalyticsKit::AdType::RewardedVideo, "local",
                                      "rv_hint_level_button");
    brimful::AnalyticsKit::SetCustomDimension01("group_variant_a");
    EXPECT_EQ(brimful::AnalyticsKit::CustomDimension01(), "group_variant_a");
    EXPECT_TRUE(log_.Contains("Analytics: design {\"eventName\":\"hint:level005\"}"));

    std::ifstream in(dir_ / KitLog::FileName);
    ASSERT_TRUE(in);
    std::vector<nlohmann::json> lines;
    // Parsing each line by itself proves the format: an event spread over two lines would make
    // parse throw and fail the test.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["eventName"], "hint:level005");
    EXPECT_EQ(lines[2]["action"], "reward_received");
    EXPECT_EQ(lines[2]["type"], "rewarded_video");
    EXPECT_EQ(lines[2]["placement"], "rv_hint_level_button");
    EXPECT_EQ(lines[3]["dimension"], "group_variant_a");
    // The file and the list in memory must agree in content and in order, not just in the fields
    // picked out above.
    EXPECT_EQ(KitLog::Events(), lines);
}

TEST_F(KitLogTest, AttributionStartsOnceOnAnObjectOfItsOwn) {
    brimful::AttributionKit::Config config;
    config.appToken = "abcdefabcdef";
    config.sendInBackground = true;
    brimful::AttributionKit* kit = brimful::AttributionKit::Start(config);
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->gameObject()->IsDontDestroyOnLoad());
    // A second start hands back the running instance and, as the single record below shows, does
    // not log another start.
    EXPECT_EQ(brimful::AttributionKit::Start(config), kit);
    auto starts = KitLog::Find("Attribution", "start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["environment"], "production");
    EXPECT_EQ(starts[0]["logLevel"], "info");
    EXPECT_EQ(starts[0]["sendInBackground"], true);
    // The token stays out of the records.
    EXPECT_EQ(starts[0].dump().find("abcdefabcdef"), std::string::npos);
}

// --- ad settings ---

class AdSettingsTest : public kittest::KitFixture {};

// Settings are read field by field over the defaults. A missing file gives plain defaults without
// an error, while a field of the wrong type or an unreadable file is logged and leaves the
// defaults standing.
TEST_F(AdSettingsTest, ShippedFileMissingFileAndPartialFile) {
    AdSettings shipped = AdSettings::Load();
    EXPECT_TRUE(shipped.rewarded.ready);
    EXPECT_FALSE(shipped.interstitial.failToShow);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);

    AdSettings missing = AdSettings::LoadFrom(dir_ / "none.json");
    EXPECT_TRUE(missing.rewarded.ready);
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);

    WriteData("ads.json", R"({"rewarded": {"closeEarly": true}, "interstitial": {"ready": false},
                             "countdownSeconds": "long", "autoClose": true})");
    ::setenv(AdSettings::FileVariable, (dir_ / "ads.json").c_str(), 1);
    // The environment variable redirects Load() to the partial file. It is unset right afterwards,
    // since it belongs to the process and would reach later loads as well.
    AdSettings partial = AdSettings::Load();
    ::unsetenv(AdSettings::FileVariable);
    // The file has a "rewarded" object without "ready", so this field keeps its default although
    // its neighbour closeEarly is taken from the file.
    EXPECT_TRUE(partial.rewarded.ready);
    EXPECT_TRUE(partial.rewarded.closeEarly);
    EXPECT_FALSE(partial.interstitial.ready);
    EXPECT_TRUE(partial.autoClose);
    // The text "long" is refused and the default of 3 seconds stays; autoClose, which follows it
    // in the file, is still read.
    EXPECT_FLOAT_EQ(partial.countdownSeconds, 3.0f);
    EXPECT_TRUE(log_.Contains("\"countdownSeconds\" has the wrong type"));

    WriteData("bad.json", "[1, 2");
    AdSettings bad = AdSettings::LoadFrom(dir_ / "bad.json");
    EXPECT_TRUE(bad.rewarded.ready);
    EXPECT_TRUE(log_.Contains("Ad settings are not a JSON object"));
}

// --- ads ---

class AdsTest : public kittest::KitFixture {
protected:
    // Brings mediation up at once with a countdown of 0.1 s, five frames, and automatic closing,
    // so that an ad can run from start to end without input. Tests about closing by hand switch
    // autoClose off again.
    AdsTest() {
        AdSettings s;
        s.countdownSeconds = 0.1f;
        s.autoClose = true;
        ads_ = AdMediationKit::Instance();
        ads_->SetSettings(s);
        PublisherKit::Instance()->InitializeNow();
    }

    // A request that writes each callback into calls_.
    AdRequest Recording(const std::string& placement) {
        AdRequest r;
        r.placementId = placement;
        r.onRewardGranted = [this] { calls_.push_back("reward"); };
        r.onDisplayed = [this] { calls_.push_back("displayed"); };
        r.onHidden = [this] { calls_.push_back("hidden"); };
        r.onFailedToDisplay = [this] { calls_.push_back("failed"); };
        r.onClicked = [this] { calls_.push_back("clicked"); };
        return r;
    }

    AdMediationKit* ads_;
    std::vector<std::string> calls_;
};

// One row of the table below: which kind of ad is shown, the behaviour set for it, and the exact
// callbacks expected in order.
struct AdCase {
    const char* name;
    bool rewarded;
    bool ready;
    bool failToShow;
    bool closeEarly;
    std::vector<std::string> calls;
};

// A reward needs a rewarded ad that is watched to its end, and it comes before "hidden". An ad
// that cannot be shown reports "failed" and nothing else, so a caller gets either "hidden" or
// "failed" as the last word on its request.
TEST_F(AdsTest, EveryCallbackPathFollowsTheSettings) {
    const std::vector<AdCase> cases = {
        {"rewarded watched", true, true, false, false, {"displayed", "reward", "hidden"}},
        {"rewarded closed early", true, true, false, true, {"displayed", "hidden"}},
        {"rewarded failing", true, true, true, false, {"failed"}},
        {"rewarded not ready", true, false, false, false, {"failed"}},
        {"interstitial watched", false, true, false, false, {"displayed", "hidden"}},
        {"interstitial closed early", false, true, false, true, {"displayed", "hidden"}},
        {"interstitial failing", false, true, true, false, {"failed"}},
        {"interstitial not ready", false, false, false, false, {"failed"}},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        AdSettings& s = ads_->Settings();
        // A reference into the kit's live settings, so the assignment below changes what the kit
        // does for this kind of ad.
        AdSettings::Behaviour& b = c.rewarded ? s.rewarded : s.interstitial;
        b = {c.ready, c.failToShow, c.closeEarly};
        c.rewarded ? ads_->LoadRewarded() : ads_->LoadInterstitial();
        // A failing ad still counts as ready: its row has ready and failToShow both true, and the
        // failure appears when it is shown.
        EXPECT_EQ(c.rewarded ? ads_->IsRewardedReady() : ads_->IsInterstitialReady(), c.ready);
        if (c.rewarded)
            ads_->ShowRewarded(Recording("rv_hint_level_button"));
        else
            ads_->ShowInterstitial(Recording("level_complete"));
        // Ten frames are 0.2 s, twice the countdown, so an ad that was displayed has closed itself
        // by now.
        Frames(10);
        EXPECT_FALSE(ads_->IsShowing());
        EXPECT_EQ(calls_, c.calls);
        // Back to the defaults, so that no row leaves its behaviour to the ones after it.
        b = {};
    }
}

TEST_F(AdsTest, OverlayCountsDownInRealTimeAboveEverythingAndClosesWithItsButton) {
    ads_->Settings().autoClose = false;
    ads_->Settings().countdownSeconds = 1.0f;
    AdRequest r = Recording("rv_free_coins");
    ads_->ShowRewarded(std::move(r));
    brimful::AdOverlay* overlay = ads_->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetCanvas()->SortingOrder(), brimful::AdOverlay::SortingOrder);
    // The ad has to lie above the input blocker, or its close button could be covered while input
    // is disabled.
    EXPECT_GT(brimful::AdOverlay::SortingOrder, brimful::VogController::InputBlockerSortingOrder);
    EXPECT_TRUE(overlay->gameObject()->IsDontDestroyOnLoad());
    EXPECT_EQ(overlay->CountdownLabel()->GetText(), "1");

    // A paused game does not hold the countdown.
    engine::Time::SetTimeScale(0.0f);
    // 60 frames are 1.2 s of real time against a countdown of 1 s, while game time stands still.
    Frames(60);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(overlay->Watched());
    // The reward is granted when the countdown ends and does not wait for the overlay to close.
    EXPECT_EQ(calls_, (std::vector<std::string>{"displayed", "reward"}));
    // Watched, but still up until the player closes it.
    EXPECT_TRUE(ads_->IsShowing());
    EXPECT_EQ(overlay->CountdownLabel()->GetText(), "Done");
    ads_->ClickAd();
    overlay->CloseButton()->Click();
    // A click on the ad is reported without closing it; "hidden" comes from the close button,
    // within the same call.
    EXPECT_EQ(calls_, (std::vector<std::string>{"displayed", "reward", "clicked", "hidden"}));
    // The callback is immediate, but the overlay object is given a frame to go away.
    Frames(1);
    EXPECT_EQ(ads_->Overlay(), nullptr);
    // The next ad was loaded when this one closed.
    EXPECT_TRUE(ads_->IsRewardedReady());
}

TEST_F(AdsTest, ClosedBeforeTheCountdownGivesNoReward) {
    ads_->Settings().autoClose = false;
    ads_->Settings().countdownSeconds = 1.0f;
    ads_->ShowRewarded(Recording("rv_skip_level_button"));
    // 0.2 s of a 1 s countdown.
    Frames(10);
    ads_->CloseAd();
    // Runs 1.2 s more, beyond the point where the countdown would have ended, to catch a reward
    // that arrives after closing.
    Frames(60);
    EXPECT_EQ(calls_, (std::vector<std::string>{"displayed", "hidden"}));
    EXPECT_EQ(KitLog::Find("AdMediation", "reward_granted").size(), 0u);
}

// A refused request fails at once and leaves the first ad alone, which is why calls_ holds one
// "displayed" and one "failed". Both requests are recorded, the refused one too.
TEST_F(AdsTest, ASecondShowWhileOneIsUpFailsAndRequestsAreRecorded) {
    ads_->Settings().autoClose = false;
    ads_->ShowInterstitial(Recording("next_level_button_result"));
    AdRequest second = Recording("retry_button_gameplay");
    second.level = 7;
    ads_->ShowInterstitial(second, -1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"displayed", "failed"}));
    auto shows = KitLog::Find("AdMediation", "show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1]["placementId"], "retry_button_gameplay");
    // The two levels are separate fields: requestLevel comes from the request itself, level from
    // the second argument of the call.
    EXPECT_EQ(shows[1]["requestLevel"], 7);
    EXPECT_EQ(shows[1]["level"], -1);
    EXPECT_EQ(KitLog::Find("AdMediation", "failed_to_display")[0]["reason"], "another ad is showing");
}

TEST_F(AdsTest, NothingIsReadyBeforeTheKitIsUp) {
    // The fixture's constructor has already initialised the kit, so the test starts over with a
    // new engine. The old one goes first, then the statics. From here on ads_ belongs to the old
    // engine and must not be used; Instance() gives the new kit.
    engine_.reset();
    ResetStatics();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
    AdMediationKit* ads = AdMediationKit::Instance();
    EXPECT_FALSE(ads->IsRewardedReady());
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsBannerShowing());
    ads->ShowRewarded(Recording("rv_claim_spin_wheel"));
    // The failure is reported inside the call, with no frame in between.
    EXPECT_EQ(calls_, (std::vector<std::string>{"failed"}));
}

}  // namespace
