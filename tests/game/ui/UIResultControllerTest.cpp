// The result screen's timeline played headless: which steps come, in which order and when, and what the
// screen shows once it is over.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "RewardScreenTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/IRewardPanel.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PanelInk.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIResultController.h"

namespace {

using brimful::SurpriseEgg;
using brimful::UIResultController;
using brimful::UserData;
using Step = UIResultController::Step;

// A hatching screen or wheel that stays open for a number of frames and notes what it opened.
class FakePanel : public engine::Component, public brimful::IRewardPanel {
public:
    BRIMFUL_COMPONENT(FakePanel)
    void Open(const std::optional<SurpriseEgg>& egg) override {
        // No egg is noted as "wheel", because the same class plays both the hatching screen and
        // the spin wheel.
        opened.push_back(egg ? (egg->type == SurpriseEgg::Type::Golden ? "golden" : "normal") : "wheel");
        // Thirty updates keep the panel open for half a second at 1/60 s a frame.
        framesLeft = 30;
    }
    bool IsOpen() const override { return framesLeft > 0; }
    void Update() override {
        if (framesLeft > 0) --framesLeft;
    }
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> opened;
    int framesLeft = 0;
};

// Records every step the screen reports together with its time. A test first sets up the win, then
// calls Show, which clears the record, then Run; Order and At read what was recorded.
class ResultTimelineTest : public uitest::RewardScreenTest {
protected:
    ResultTimelineTest() {
        // A rewarded video is ready, so the multiplier is offered.
        brimful::AdMediationKit::Instance()->Initialize();
        screen_ = brimful::ResultScreen::Create();
        screen_->onStep.Subscribe([this](Step step) { steps_.push_back({step, Now()}); });
        Frames(1);
    }
    // Time is counted in frames moved by Run. A direct call to Frames would advance the engine but
    // not this clock.
    double Now() const { return static_cast<double>(frame_) / 60.0; }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            // Counted before the frame runs, so a step reported during the first frame is stamped
            // 1/60 s, not 0.
            ++frame_;
            Frames(1);
        }
    }
    // A first win as the flow plays it, from egg progress normal and golden.
    void FirstWin(int normal, int golden) {
        UserData::SetNormalEggProgress(normal);
        UserData::SetGoldenEggProgress(golden);
        UserData::AddCoins(100);
        UserData::AddEggProgress(1);
        screen_->Initialize(4);
        // A bar has filled when its progress did not simply go up by one. From 4 of 5 a win wraps
        // to 0, and 0 differs from 5, so the flag is true; from 0 it goes to 1, and the flag is
        // false.
        screen_->SetEggProgress(normal, golden, UserData::NormalEggProgress() != normal + 1,
                                UserData::GoldenEggProgress() != golden + 1);
        screen_->SetCoinsEarned(100);
    }
    // Starts the timeline; times of steps count from here.
    void Show() {
        // Both are cleared before the call, so a step reported from inside Show is kept and gets
        // time 0.
        frame_ = 0;
        steps_.clear();
        screen_->Show(3, 0.8f, false);
    }
    std::vector<Step> Order() const {
        std::vector<Step> order;
        for (const auto& [step, at] : steps_)
            order.push_back(step);
        return order;
    }
    double At(Step step) const {
        for (const auto& [s, at] : steps_)
            if (s == step) return at;
        // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be
        // returned; -1 is a time no recorded step can have.
        ADD_FAILURE() << "no step " << static_cast<int>(step);
        return -1.0;
    }

    UIResultController* screen_ = nullptr;
    // Each step with its time in seconds since Show, in the order reported. At returns the first
    // entry if a step comes twice.
    std::vector<std::pair<Step, double>> steps_;
    int frame_ = 0;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(ResultTimelineTest, AFirstWinThatFillsBothBarsPlaysEveryStepInOrderAndEndsOnTheButtons) {
    // One win takes 4 of 5 and 29 of 30 to full at once, which is why two eggs are pending.
    FirstWin(4, 29);
    ASSERT_EQ(UserData::PendingSurpriseEggCount(), 2u);
    brimful::PanelCoins* coins = screen_->panelCoins.Get();
    EXPECT_EQ(coins->valueToBeAdded, 100);  // held back until the coins fly
    EXPECT_EQ(screen_->textNormalSurpriseEggProgressAmount->GetText(), "4/5");
    Show();
    Run(6.0);

    // The coins land while the later steps run; the rest comes in a fixed order.
    std::vector<Step> order = Order();
    // The landing is only held to come after the take-off, then taken out of the list so that the
    // fixed order can be compared exactly.
    EXPECT_GT(At(Step::CoinsLanded), At(Step::CoinFlight));
    std::erase(order, Step::CoinsLanded);
    const std::vector<Step> expected{Step::Banner,    Step::Flash,      Step::Trophy,
                                     Step::Celebrate, Step::CoinFlight, Step::EggPanel,
                                     Step::EggBars,   Step::Rewards,    Step::Buttons};
    EXPECT_EQ(order, expected);
    struct Time {
        Step step;
        double at;
    };
    // Each step may be off by two frames, about 0.033 s, since steps can only fall on whole
    // frames.
    for (const Time& t : {Time{Step::Banner, 0.0}, Time{Step::Flash, 0.5}, Time{Step::Trophy, 0.75},
                          Time{Step::Celebrate, 0.9375}, Time{Step::CoinFlight, 1.1875},
                          Time{Step::EggPanel, 2.1875}, Time{Step::EggBars, 2.7875},
                          // A completed bar makes the pause a whole second.
                          Time{Step::Rewards, 3.7875}})
        EXPECT_NEAR(At(t.step), t.at, 2 * kFrame) << static_cast<int>(t.step);

    // Both bars filled, punched and emptied; the coins landed on the screen's panel.
    EXPECT_EQ(screen_->textNormalSurpriseEggProgressAmount->GetText(), "0/5");
    EXPECT_EQ(screen_->textGoldenSurpriseEggProgressAmount->GetText(), "0/30");
    EXPECT_FLOAT_EQ(screen_->imageNormalSurpriseEggProgressBar->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(screen_->imageGoldenSurpriseEggProgressBar->FillAmount(), 0.0f);
    EXPECT_EQ(coins->valueToBeAdded, 0);
    EXPECT_EQ(coins->ShownValue(), 100);
    for (engine::Component* c : {static_cast<engine::Component*>(screen_->rectButtonNext.Get()),
                                 static_cast<engine::Component*>(screen_->rectButtonRetry.Get()),
                                 static_cast<engine::Component*>(screen_->rectButtonShop.Get()),
                                 static_cast<engine::Component*>(screen_->rectButtonMultiplier.Get())}) {
        EXPECT_TRUE(Shown(c)) << c->gameObject()->Name();
        EXPECT_FLOAT_EQ(Scale(c), 1.0f) << c->gameObject()->Name();
    }
    // Without a hatching screen the eggs stay in the wallet for the screen that hatches them.
    EXPECT_EQ(UserData::PendingSurpriseEggCount(), 2u);
}

TEST_F(ResultTimelineTest, ARepeatedWinFliesNoCoinsAndShowsTheButtonsHalfASecondAfterTheBars) {
    // Only the progress is set and no coins or egg progress are earned, so the bars must still
    // read 3 of 5 and 12 of 30 at the end.
    UserData::SetNormalEggProgress(3);
    UserData::SetGoldenEggProgress(12);
    screen_->Initialize(4);
    screen_->UpdateEggText();
    Show();
    Run(4.0);
    // CoinFlight is still reported with nothing to fly, but CoinsLanded and Rewards are absent.
    EXPECT_EQ(Order(), (std::vector<Step>{Step::Banner, Step::Flash, Step::Trophy, Step::Celebrate,
                                          Step::CoinFlight, Step::EggPanel, Step::EggBars, Step::Buttons}));
    // With no bar completed the pause after EggBars is 0.5 s, which puts the buttons at 3.2875 s.
    EXPECT_NEAR(At(Step::Buttons), 2.7875 + 0.5, 2 * kFrame);
    EXPECT_FALSE(Shown(screen_->buttonMultiplier.Get()));
    EXPECT_FALSE(Shown(screen_->rectCurrencyEffectMarker.Get()));
    EXPECT_EQ(screen_->textNormalSurpriseEggProgressAmount->GetText(), "3/5");
    EXPECT_EQ(screen_->textGoldenSurpriseEggProgressAmount->GetText(), "12/30");
    EXPECT_FLOAT_EQ(screen_->imageGoldenSurpriseEggProgressBar->FillAmount(), 12.0f / 30.0f);
}

TEST_F(ResultTimelineTest, PendingEggsHatchGoldenFirstThenTheWheelOpensAndOnlyThenTheButtonsCome) {
    auto* hatching = engine::GameObject::Create("Hatching")->AddComponent<FakePanel>();
    auto* wheel = engine::GameObject::Create("Wheel")->AddComponent<FakePanel>();
    // The panels must be linked before Show, because the pending eggs are already taken when Show
    // returns.
    screen_->hatchingEggController = hatching;
    screen_->spinWheel = wheel;
    FirstWin(4, 29);
    screen_->SetShowSpinWheel(true);
    Show();
    EXPECT_EQ(UserData::PendingSurpriseEggCount(), 0u);  // taken by the screen
    EXPECT_FALSE(Shown(screen_->buttonNext.Get()));
    // Stops just after the rewards begin at 3.7875 s, while the first panel is still open.
    Run(3.8);
    EXPECT_EQ(hatching->opened, (std::vector<std::string>{"golden"}));
    // Each panel holds the flow for 0.5 s: golden opens near 3.79 s, normal near 4.29 s and the
    // wheel near 4.79 s, so at 4.8 s the wheel has only just opened.
    Run(1.0);
    EXPECT_EQ(hatching->opened, (std::vector<std::string>{"golden", "normal"}));
    EXPECT_EQ(wheel->opened, (std::vector<std::string>{"wheel"}));
    EXPECT_FALSE(Shown(screen_->buttonNext.Get()));
    Run(1.0);
    EXPECT_TRUE(Shown(screen_->buttonNext.Get()));
    // Three panels of 30 frames add 1.5 s, giving 5.2875 s. The tolerance is four frames here
    // instead of two, as the handover from panel to panel can cost frames too.
    EXPECT_NEAR(At(Step::Buttons), 3.7875 + 3 * 30 * kFrame, 4 * kFrame);
}

TEST_F(ResultTimelineTest, TheMultiplierTriplesTheCoinsAndFliesTheExtraOnce) {
    // From 0 and 0 neither bar fills, so no egg holds back the buttons.
    FirstWin(0, 0);
    Show();
    Run(5.0);
    ASSERT_TRUE(Shown(screen_->buttonMultiplier.Get()));
    screen_->ButtonMultiplier_onClick();
    EXPECT_EQ(host_.rewarded, (std::vector<std::string>{"rv_coins_multiplier"}));
    EXPECT_EQ(screen_->textCoinRewardsCount->GetText(), "+ 300");
    // The win had already put 100 in the wallet and the multiplier adds the other 200 at once; the
    // panel's shown value is checked only after four more seconds, when the coins have flown.
    EXPECT_EQ(UserData::Coins(), 300);
    EXPECT_FALSE(Shown(screen_->buttonMultiplier.Get()));
    Run(4.0);
    EXPECT_EQ(screen_->panelCoins->ShownValue(), 300);
    // Watched once: the offer does not come back.
    screen_->ButtonMultiplier_onClick();
    EXPECT_EQ(host_.rewarded.size(), 1u);
    EXPECT_FALSE(Shown(screen_->buttonMultiplier.Get()));
}

TEST_F(ResultTimelineTest, RetrySelectsTheLevelJustWonNotTheNextOne) {
    brimful::Level::Complete(4, 1.0f, 0.0f);
    // Moves the selection on past the level just won, so a retry that simply kept the selection
    // would start level 5.
    brimful::Level::Select(5);
    screen_->levelAttempt = 2;
    screen_->LevelRetry();
    EXPECT_EQ(brimful::Level::SelectedLevel(), 4);
    EXPECT_EQ(host_.retries, (std::vector<std::string>{"4/2/1/ui_result"}));
}

}  // namespace

namespace {

// Needs only the engine with frames of 1/60 s, without the result screen or its helpers.
class PanelInkTest : public enginetest::EngineTest {
protected:
    PanelInkTest() : enginetest::EngineTest(1.0 / 60.0) {}
};

// The ink panel widget: the bar runs to the ink share, the earned stars drop in one after another.
TEST_F(PanelInkTest, TheBarRunsToTheClampedShareAndOnlyTheEarnedStarsComeIn) {
    engine::RectTransform* root = engine::RectTransform::CreateObject("Ink");
    auto* panel = root->gameObject()->AddComponent<brimful::PanelInk>();
    engine::RectTransform* bar = engine::RectTransform::CreateObject("Bar", root->transform());
    auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
    // With a maximum of 1 the slider's value is the share itself.
    slider->SetMaxValue(1.0f);
    panel->inkSlider = slider;
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* star = engine::RectTransform::CreateObject("Star", root->transform());
        // The two lists run in parallel: index i must name the same star in both, for its scale
        // here and its colour below.
        panel->stars.emplace_back(star);
        panel->starsImage.emplace_back(star->gameObject()->AddComponent<engine::Image>());
    }
    // A share of 1.5 is more than a full bar and must end as 1; two of the three stars are earned.
    panel->Show(1.5f, 2);
    EXPECT_FLOAT_EQ(panel->Duration(), 1.25f);
    // Ninety frames are 1.5 s, longer than the 1.25 s the panel says it needs.
    Frames(90);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool earned = i < 2;
        EXPECT_FLOAT_EQ(panel->starsImage[i]->GetColor().a, earned ? 1.0f : 0.0f);
        // A star that was not earned stays clear and at double size, the state from which the
        // earned ones come in.
        EXPECT_FLOAT_EQ(panel->stars[i]->transform()->LocalScale().x, earned ? 1.0f : 2.0f);
    }
}

}  // namespace
