// Hints, the free guide, the skip and the retry of the main flow, played on a level with a guide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/platform/PlatformServices.h"
#include "game/economy/UserData.h"
#include "game/guide/Metadata.h"
#include "game/kits/KitLog.h"
#include "game/level/Level.h"
#include "game/services/VogController.h"
#include "game/ui/UIResultController.h"

using namespace flowtest;

namespace {

// A pencil level whose guide is one line to draw.
constexpr const char* kGuided =
    R"({"ink":10,"pencil":true,"guides":[{"type":3,"guideHint":{"position":{"x":0,"y":0,"z":0},)"
    R"("rotation":0,"points":[{"x":-1,"y":1},{"x":1,"y":1}]}}]})";

std::vector<LevelRecord> GuidedLevel() {
    std::vector<LevelRecord> level = GlassOnShelf();
    level.push_back(Metadata(kGuided));
    return level;
}

// A session whose rewarded videos pay at once, or never (a video closed early); it notes the placements
// and the reports.
class AdSession : public brimful::LevelSession {
public:
    using LevelSession::LevelSession;
    void ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) override {
        rewarded.push_back(placementId);
        if (grant && onComplete) onComplete();
    }
    void ShowInterstitialAds(int level, const std::string& placementId,
                             std::function<void()> onComplete) override {
        interstitials.push_back(std::to_string(level) + " " + placementId);
        if (onComplete) onComplete();
    }
    void TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID) override {
        retries.push_back(std::to_string(level) + "/" + std::to_string(attemptNum) + "/" +
                          std::to_string(score) + "/" + placementID);
    }
    void TrackHint() override { ++hints; }
    void TrackSkipLevel() override { ++skips; }

    bool grant = true;
    std::vector<std::string> rewarded, interstitials, retries;
    int hints = 0, skips = 0;
};

class HelpTest : public FlowTest {
protected:
    // Plays the level on a session of its own; what carries over a reload (the static fields, the store)
    // stays as it is, as a reload of the game scene leaves it.
    AdSession* PlayLevel(int64_t level = 2, bool grant = true) {
        session_.reset();
        engine_.reset();
        auto clock = std::make_unique<engine::ManualClock>(0.02);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock));
        auto* ads = new AdSession(brimful::LevelWriter::Encode(GuidedLevel()), level);
        ads->grant = grant;
        session_.reset(ads);
        std::string error;
        EXPECT_TRUE(session_->Start(E(), error)) << error;
        for (int i = 0; i < 100 && !brimful::LevelSession::ReadyForInput(); ++i)
            Frames(1);
        Frames(2);
        return ads;
    }
    bool Shown(engine::Component* c) const { return c && c->gameObject()->ActiveSelf(); }
    brimful::Metadata* Meta() const { return Flow()->metadata.Get(); }
};

TEST_F(HelpTest, AHintCostsAHintOrAVideoAndReloadsTheLevelShowingItsGuide) {
    struct Case {
        const char* name;
        int64_t hints;
        bool grant;
        int64_t hintsAfter;
        int reloads;
        size_t videos;
    } cases[] = {
        {"three hints", 3, true, 2, 1, 0},
        {"none, a video", 0, true, 0, 1, 1},
        {"none, the video closed early", 0, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRunState();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        brimful::UserData::AddHints(c.hints);
        AdSession* ads = PlayLevel(2, c.grant);
        EXPECT_TRUE(Shown(Hud()->buttonLevelHint.Get()));
        EXPECT_FALSE(Shown(Hud()->buttonSkipLevel.Get()));
        Flow()->ShowHint();
        Frames(30);
        EXPECT_EQ(brimful::UserData::Hints(), c.hintsAfter);
        EXPECT_EQ(session_->ReloadRequests(), c.reloads);
        EXPECT_EQ(ads->rewarded.size(), c.videos);
        if (c.videos) {
            EXPECT_EQ(ads->rewarded[0], "rv_hint_level_button");
        }
        EXPECT_EQ(ads->hints, c.reloads);
        EXPECT_EQ(brimful::MainFlow::isUsingHint, c.reloads == 1);
        if (!c.reloads) continue;

        // The reloaded level shows its guide, the skip button and no hint button; a retry keeps them.
        for (int reload = 0; reload < 2; ++reload) {
            PlayLevel(2);
            EXPECT_TRUE(Meta()->IsGuideActivated());
            EXPECT_FALSE(Shown(Hud()->buttonLevelHint.Get()));
            EXPECT_TRUE(Shown(Hud()->buttonSkipLevel.Get()));
            Flow()->LevelRetry(false);
        }
        // Asked again while the guide shows: a message box, and nothing is spent.
        PlayLevel(2);
        engine::PlatformServices::ClearRecords();
        Flow()->ShowHint();
        ASSERT_EQ(engine::PlatformServices::MessageBoxes().size(), 1u);
        EXPECT_EQ(engine::PlatformServices::MessageBoxes()[0].title, "Hint");
        EXPECT_EQ(engine::PlatformServices::MessageBoxes()[0].message, "No more hints available");
        EXPECT_EQ(brimful::UserData::Hints(), c.hintsAfter);
        EXPECT_EQ(session_->ReloadRequests(), 0);
    }
}

TEST_F(HelpTest, ASkipByVideoWinsAtOnceWithoutTheWaitAndClearsTheHint) {
    brimful::MainFlow::isUsingHint = true;
    AdSession* ads = PlayLevel(2);
    ASSERT_TRUE(Shown(Hud()->buttonSkipLevel.Get()));
    Flow()->SkipLevel();
    EXPECT_EQ(ads->rewarded, (std::vector<std::string>{"rv_skip_level_button"}));
    EXPECT_EQ(ads->skips, 1);
    EXPECT_TRUE(Game()->IsGameEnded());
    EXPECT_FALSE(brimful::MainFlow::isUsingHint);
    EXPECT_EQ(brimful::Level::SelectedLevel(), 3);
    EXPECT_EQ(brimful::UserData::Coins(), 100);
    // No 2 s wait and no blocked input: the result comes behind the fades alone.
    EXPECT_TRUE(brimful::VogController::Instance()->IsInputEnabled());
    Seconds(0.7);
    EXPECT_TRUE(Flow()->resultController->IsVisible());
    // A second skip of the won level does nothing.
    Flow()->SkipLevel();
    EXPECT_EQ(ads->rewarded.size(), 1u);
}

TEST_F(HelpTest, RetriesCountTheAttemptsAndAWinStartsThemAgain) {
    // The attempts count across reloads: the two retries report attempts 2 and 3.
    AdSession* first = PlayLevel(2);
    Flow()->LevelRetry(false);
    EXPECT_EQ(first->retries, (std::vector<std::string>{"2/2/0/ui_gameplay"}));
    AdSession* second = PlayLevel(2);
    Flow()->LevelRetry(false);
    EXPECT_EQ(second->retries, (std::vector<std::string>{"2/3/0/ui_gameplay"}));
    EXPECT_EQ(brimful::MainFlow::levelAttempt, 3);
    PlayLevel(2);
    Flow()->SkipLevel();
    EXPECT_EQ(brimful::MainFlow::levelAttempt, 1);
}

TEST_F(HelpTest, ARetryReportsItsAttemptAndPlacementAndShowsAnInterstitial) {
    struct Case {
        bool losing;
        const char* retry;
        const char* interstitial;
    } cases[] = {{false, "2/2/0/ui_gameplay", "2 retry_button_gameplay"},
                 {true, "2/2/0/lose", "2 retry_level_lose"}};
    for (const Case& c : cases) {
        ResetRunState();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        AdSession* ads = PlayLevel(2);
        Flow()->LevelRetry(c.losing);
        EXPECT_EQ(ads->retries, (std::vector<std::string>{c.retry}));
        EXPECT_EQ(ads->interstitials, (std::vector<std::string>{c.interstitial}));
        Frames(30);
        EXPECT_EQ(session_->ReloadRequests(), 1);
    }
}

TEST_F(HelpTest, FirstWinsReportCompletedEggBarsAndEveryThirdLevelOpensTheWheel) {
    struct Case {
        int64_t level;
        int normal, golden;
        bool completedBefore;
        bool wheel;
        int pending;
    } cases[] = {
        {6, 4, 10, false, true, 1},   // the fifth point: a normal egg; level 6 opens the wheel
        {7, 2, 29, false, false, 1},  // the thirtieth: a golden egg
        {6, 4, 10, true, false, 0},   // a repeated win pays nothing and opens no wheel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetRunState();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        brimful::UserData::Reset();
        brimful::UserData::SetNormalEggProgress(c.normal);
        brimful::UserData::SetGoldenEggProgress(c.golden);
        if (c.completedBefore) brimful::Level::Complete(c.level, 1.0f, 0.0f);
        PlayLevel(c.level);
        Flow()->SkipLevel();
        brimful::UIResultController* result = Flow()->resultController.Get();
        EXPECT_EQ(result->IsShowSpinWheel(), c.wheel);
        EXPECT_EQ(brimful::UserData::PendingSurpriseEggCount(), static_cast<size_t>(c.pending));
        EXPECT_EQ(result->CoinsEarned(), 0);  // given to the screen behind the fade
        Seconds(0.7);
        EXPECT_EQ(result->CoinsEarned(), c.completedBefore ? 0 : 100);
    }
}

}  // namespace
