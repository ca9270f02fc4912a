// The spin wheel: its rules on their own (the draw, the stop angle, the ticks), and the wheel screen played
// headless with a host whose videos pay at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "RewardScreenTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SurpriseEggs.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/CurrencyEffectController.h"
#include "game/ui/Lamp.h"
#include "game/ui/PanelCoins.h"
#include "game/ui/PrizeItem.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/SpinWheelScreen.h"
#include "game/ui/UIResultController.h"

namespace {

using brimful::Reward;
using brimful::SpinWheelController;
using brimful::SurpriseEgg;
using brimful::UserData;

constexpr float kSlotDegrees = 45.0f;

// The signed difference a − b of two angles, in (−180, 180].
float AngleBetween(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// --- the rules ---

TEST(SpinWheelRulesTest, ThePrizeTableHasTheEightSlotsOfEqualChance) {
    const std::vector<brimful::SpinWheelReward> table = SpinWheelController::PrizeTable();
    ASSERT_EQ(table.size(), 8u);
    const std::vector<int32_t> coins{20, 50, 100, 500, 20, -1, 20, -2};
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        const Reward& r = table[i].GetReward();
        EXPECT_FLOAT_EQ(table[i].Chance(), 10.0f);
        if (coins[i] > 0) {
            EXPECT_EQ(r.type, Reward::Type::Currency);
            EXPECT_EQ(r.data, "coins");
            EXPECT_EQ(r.amount, coins[i]);
        } else {
            // An egg slot holds an egg of its kind without rewards, in its stored form.
            EXPECT_EQ(r.type, Reward::Type::Egg);
            std::optional<SurpriseEgg> egg = SurpriseEgg::FromData(r.data);
            ASSERT_TRUE(egg);
            EXPECT_EQ(egg->type, coins[i] == -1 ? SurpriseEgg::Type::Normal : SurpriseEgg::Type::Golden);
            EXPECT_TRUE(egg->rewards.empty());
        }
    }
}

TEST(SpinWheelRulesTest, TheDrawWalksTheRunningSharesOfTheChances) {
    const auto equal = SpinWheelController::PrizeTable();
    std::vector<brimful::SpinWheelReward> uneven{{Reward(), 1.0f}, {Reward(), 0.0f}, {Reward(), 3.0f}};
    struct Case {
        const std::vector<brimful::SpinWheelReward>* table;
        float r;
        std::optional<int> slot;
    };
    for (const Case& c : std::vector<Case>{
             {&equal, 0.0f, 0},
             {&equal, 0.125f, 0},
             {&equal, 0.1251f, 1},
             {&equal, 0.5f, 3},
             {&equal, 0.99f, 7},
             {&equal, 1.0f, 7},
             // Past every share: nothing drawn.
             {&equal, 1.001f, std::nullopt},
             {&uneven, 0.25f, 0},
             // A slot of no chance is never drawn: its share ends where the one before it ended.
             {&uneven, 0.26f, 2},
             {&uneven, 1.0f, 2},
         }) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " of " << c.table->size() << " slots");
        EXPECT_EQ(SpinWheelController::ChooseSlot(*c.table, c.r), c.slot);
    }
    const std::vector<brimful::SpinWheelReward> nothing{{Reward(), 0.0f}};
    EXPECT_EQ(SpinWheelController::ChooseSlot(nothing, 0.0f), std::nullopt);
    EXPECT_EQ(SpinWheelController::ChooseSlot({}, 0.5f), std::nullopt);
}

TEST(SpinWheelRulesTest, OverManySeededDrawsEachSlotComesAboutOneTimeInEight) {
    engine::Random::Seed(77);
    const auto table = SpinWheelController::PrizeTable();
    constexpr int kDraws = 80000;
    std::vector<int> count(table.size(), 0);
    for (int i = 0; i < kDraws; ++i) {
        std::optional<int> slot = SpinWheelController::ChooseSlot(table, engine::Random::Value());
        ASSERT_TRUE(slot);
        ++count[static_cast<size_t>(*slot)];
    }
    for (size_t k = 0; k < count.size(); ++k)
        EXPECT_NEAR(static_cast<double>(count[k]) / kDraws, 1.0 / 8.0, 0.006) << "slot " << k;
}

// Slot k stands at 45k degrees counter-clockwise from the top while the wheel is at 0; turned to angle a,
// the pointer at the top sees the point of the wheel at −a. It must lie in slot k, at least 10 % of a slot
// (4.5 degrees) inside it, after about four whole turns.
TEST(SpinWheelRulesTest, EverySlotStopsUnderThePointerWellInsideItsSectorForManySeeds) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        for (int k = 0; k < 8; ++k) {
            const float u = engine::Random::Range(0.1f, 0.9f);
            const float a = SpinWheelController::StopAngle(k, 8, u);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " slot " << k << " u " << u);
            // Four whole turns, less at most the way from the slot's middle back to the margin.
            EXPECT_LE(a, -1440.0f + 18.0f + 1e-3f);
            const float fromMiddle = AngleBetween(-a, kSlotDegrees * static_cast<float>(k));
            EXPECT_LE(std::fabs(fromMiddle), kSlotDegrees * 0.5f - 4.5f + 1e-3f);
        }
    }
    // The ends of the range are the margins themselves.
    EXPECT_NEAR(AngleBetween(-SpinWheelController::StopAngle(3, 8, 0.1f), 135.0f), -18.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(-SpinWheelController::StopAngle(3, 8, 0.9f), 135.0f), 18.0f, 1e-3f);
}

TEST(SpinWheelRulesTest, TheTickCountsTheTurnOncePer50DegreesAndAlwaysAcrossZero) {
    struct Case {
        const char* what;
        float start;
        std::vector<float> angles;
        int ticks;
    };
    for (const Case& c : std::vector<Case>{
             {"ten steps of 10 degrees", 0, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 2},
             {"49 degrees is not yet a tick", 0, {20, 49}, 0},
             {"50 degrees exactly is one", 0, {20, 50}, 1},
             {"the sum starts again after a tick", 0, {60, 100, 109}, 1},
             {"backwards counts the same", 300, {280, 260, 240}, 1},
             {"across 0/360 going down", 2, {358}, 1},
             {"across 360/0 going up", 359, {1}, 1},
             {"standing still", 10, {10, 10, 10}, 0},
         }) {
        SCOPED_TRACE(c.what);
        SpinWheelController::TickCounter counter;
        counter.Reset(c.start);
        int ticks = 0;
        for (float a : c.angles)
            ticks += counter.Advance(a);
        EXPECT_EQ(ticks, c.ticks);
    }
}

// --- the wheel screen ---

class SpinWheelTest : public uitest::RewardScreenTest {
protected:
    SpinWheelTest() {
        UserData::AddCoins(1000);
        brimful::AdMediationKit::Instance()->Initialize();
        engine::PlatformServices::ClearRecords();
        wheel_ = brimful::SpinWheelScreen::Create();
        Frames(1);
    }
    // Opens the wheel and lets it fade in.
    void Open() {
        wheel_->Open(std::nullopt);
        Run(0.5);
    }
    // Seeds the shared random source so that the next spin draws slot (the draw is its first number).
    static void SeedFor(int slot) {
        const auto table = SpinWheelController::PrizeTable();
        for (uint32_t seed = 1; seed < 10000; ++seed) {
            engine::Random::Seed(seed);
            if (SpinWheelController::ChooseSlot(table, engine::Random::Value()) == slot) {
                engine::Random::Seed(seed);
                return;
            }
        }
        FAIL() << "no seed draws slot " << slot;
    }
    // Presses spin with the draw set to slot; the video pays, the buttons scale out and the turn starts.
    void SpinTo(int slot) {
        SeedFor(slot);
        wheel_->ButtonSpin_OnClicked();
        Run(0.3);
        ASSERT_TRUE(wheel_->IsSpinning());
        ASSERT_EQ(wheel_->LastSlot(), slot);
    }
    // Lets the turn end and whatever it shows settle.
    void Rest() { Run(SpinWheelController::SpinSeconds + 0.2); }

    // The slot whose label stands nearest to straight above the wheel's middle, on the screen, and how far
    // (degrees) the top is from that label.
    std::pair<int, float> SlotUnderPointer() const {
        const engine::Vector3 middle = wheel_->rectWheel->transform()->Position();
        int best = -1;
        float bestOff = 360.0f;
        for (size_t i = 0; i < wheel_->PrizeItems().size(); ++i) {
            const engine::Vector3 p = wheel_->PrizeItems()[i]->transform()->Position();
            const float angle = std::atan2(-(p.x - middle.x), p.y - middle.y) * 180.0f / 3.14159265f;
            if (std::fabs(angle) < std::fabs(bestOff)) {
                bestOff = angle;
                best = static_cast<int>(i);
            }
        }
        return {best, bestOff};
    }
    int LitLamps() const {
        int n = 0;
        for (size_t j = 1; j < wheel_->Lamps().size(); ++j)
            n += wheel_->Lamps()[j]->IsLit();
        return n;
    }

    SpinWheelController* wheel_ = nullptr;
};

TEST_F(SpinWheelTest, OpeningShowsSeventeenLampsEvery20DegreesAndTheSlotsOfTheTable) {
    EXPECT_FALSE(wheel_->IsOpen());
    Open();
    EXPECT_TRUE(wheel_->IsOpen());
    EXPECT_FLOAT_EQ(wheel_->canvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(wheel_->panelCoins->valueText->GetText(), "1,000");

    // The lamps: the template hidden, 17 copies on its radius, none straight up.
    ASSERT_EQ(wheel_->Lamps().size(), 18u);
    EXPECT_FALSE(Shown(wheel_->Lamps()[0].Get()));
    const float radius = wheel_->lamp->rectTransform->AnchoredPosition().y;
    for (int j = 1; j < 18; ++j) {
        SCOPED_TRACE(j);
        brimful::Lamp* l = wheel_->Lamps()[static_cast<size_t>(j)].Get();
        ASSERT_TRUE(Shown(l));
        const engine::Vector2 p = l->rectTransform->AnchoredPosition();
        EXPECT_NEAR(AngleBetween(std::atan2(p.x, p.y) * 180.0f / 3.14159265f, 20.0f * j), 0.0f, 0.01f);
        EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.01f);
    }

    // The slots: coin amounts and the two eggs, slot 0 at the top and slot 2 a quarter turn to the left.
    ASSERT_EQ(wheel_->PrizeItems().size(), 8u);
    EXPECT_FALSE(Shown(wheel_->prizeItem.Get()));
    const std::vector<std::string> labels{"20", "50", "100", "500", "20", "", "20", ""};
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        brimful::PrizeItem* item = wheel_->PrizeItems()[i].Get();
        EXPECT_EQ(Shown(item->rectCurrency.Get()), !labels[i].empty());
        EXPECT_EQ(Shown(item->rectEgg.Get()), labels[i].empty());
        if (!labels[i].empty()) {
            EXPECT_EQ(item->textCurrency->GetText(), labels[i]);
        }
    }
    EXPECT_EQ(wheel_->PrizeItems()[5]->imageEgg->GetSprite(), wheel_->spriteEggBlue);
    EXPECT_EQ(wheel_->PrizeItems()[7]->imageEgg->GetSprite(), wheel_->spriteEggYellow);
    EXPECT_EQ(SlotUnderPointer().first, 0);
    const engine::Vector2 left = wheel_->PrizeItems()[2]->rectTransform->AnchoredPosition();
    EXPECT_LT(left.x, 0.0f);
    EXPECT_NEAR(left.y, 0.0f, 0.01f);
}

TEST_F(SpinWheelTest, TheLampsChaseOneStepPerFifthOfASecondAndTwiceAsFastWhileTheWheelTurns) {
    Open();
    const int before = wheel_->LampIndex();
    Run(1.0);
    // A step lasts its wait and the frame that notices it is over.
    EXPECT_NEAR((wheel_->LampIndex() - before + 17) % 17, 5, 1);
    // A lamp switched off fades out over half a second: the lit one trails two or three still fading.
    ASSERT_NE(wheel_->LastLamp(), nullptr);
    EXPECT_TRUE(wheel_->LastLamp()->IsLit());
    EXPECT_GE(LitLamps(), 3);
    EXPECT_LE(LitLamps(), 4);
    SpinTo(0);
    const int spinning = wheel_->LampIndex();
    Run(1.0);
    EXPECT_NEAR((wheel_->LampIndex() - spinning + 17) % 17, 9, 1);
    EXPECT_GE(LitLamps(), 5);
    EXPECT_LE(LitLamps(), 7);
    Rest();
    // At rest the lamps blink together, lit and unlit shown.
    EXPECT_TRUE(wheel_->IsBlinking());
    for (int j = 1; j < 18; ++j)
        EXPECT_TRUE(wheel_->Lamps()[static_cast<size_t>(j)]->IsLit()) << j;
    // A second spin pauses the blink and chases again.
    SpinTo(1);
    EXPECT_FALSE(wheel_->IsBlinking());
    Rest();
    EXPECT_TRUE(wheel_->IsBlinking());
}

TEST_F(SpinWheelTest, EverySpinComesToRestWithItsSlotUnderThePointer) {
    Open();
    // Two spins per wheel; the wheel is opened anew for the next pair, from wherever it stopped.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        SpinTo(k);
        Rest();
        auto [slot, off] = SlotUnderPointer();
        EXPECT_EQ(slot, k);
        EXPECT_LE(std::fabs(off), kSlotDegrees * 0.5f - 4.5f + 0.01f);
        if (k % 2 == 1) {
            wheel_->ButtonClose_OnClicked();
            Run(0.5);
            Open();
        }
    }
}

TEST_F(SpinWheelTest, FiveHundredCoinsAreStoredBeforeTheTurnWhileThePanelShowsTheOldAmountUntilTheyLand) {
    Open();
    brimful::PanelCoins* panel = wheel_->panelCoins.Get();
    SpinTo(3);
    EXPECT_EQ(host_.rewarded, (std::vector<std::string>{"rv_claim_spin_wheel"}));
    EXPECT_EQ(UserData::Coins(), 1500);
    EXPECT_EQ(brimful::SecurePrefs::GetLong(brimful::Global::UserCoins), 1500);
    EXPECT_EQ(panel->ShownValue(), 1000);
    Run(SpinWheelController::SpinSeconds - 0.5);
    ASSERT_TRUE(wheel_->IsSpinning());
    EXPECT_EQ(panel->ShownValue(), 1000);
    Run(0.6);
    // At rest the coins take off from the wheel; the counter climbs as they land.
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_GT(brimful::CurrencyEffectController::Instance()->AnimatedObjects(), 0);
    EXPECT_LT(panel->ShownValue(), 1500);
    Run(3.0);
    EXPECT_EQ(brimful::CurrencyEffectController::Instance()->AnimatedObjects(), 0);
    EXPECT_EQ(panel->ShownValue(), 1500);
    EXPECT_EQ(panel->valueText->GetText(), "1,500");
    EXPECT_GT(wheel_->TicksPlayed(), 1440 / 50);
}

TEST_F(SpinWheelTest, AnEggPrizeIsGrantedAtTheStartAndOpensThePanelAtRestWithItsCoinsShownAtOnce) {
    // The first normal egg of a player is a fixed one; this player had theirs.
    brimful::SecurePrefs::SetInt(brimful::Global::UserClaimNormalEggCount, 1);
    struct Case {
        int slot;
        SurpriseEgg::Type type;
    };
    for (const Case& c : {Case{5, SurpriseEgg::Type::Normal}, Case{7, SurpriseEgg::Type::Golden}}) {
        SCOPED_TRACE(c.slot);
        std::vector<std::string> calls;
        std::optional<SurpriseEgg> given;
        int64_t coinsAtInitialize = 0;
        wheel_->initializeEggPanel = [&](const SurpriseEgg& egg) {
            calls.push_back("initialize");
            given = egg;
            coinsAtInitialize = UserData::Coins();
        };
        wheel_->showEggPanel = [&] { calls.push_back("show"); };
        Open();
        const int64_t before = UserData::Coins();
        brimful::PanelCoins* panel = wheel_->panelCoins.Get();
        SpinTo(c.slot);
        // Granted as the turn starts, before the panel is readied: the panel shows an egg already claimed.
        EXPECT_EQ(calls, (std::vector<std::string>{"initialize"}));
        ASSERT_TRUE(given);
        EXPECT_EQ(given->type, c.type);
        EXPECT_EQ(*given, wheel_->ObtainedEgg());
        const int64_t eggCoins = UserData::Coins() - before;
        EXPECT_GE(eggCoins, c.type == SurpriseEgg::Type::Golden ? 500 : 50);
        EXPECT_EQ(coinsAtInitialize, UserData::Coins());
        // Its rewards are concrete: a coin range became the amount that was paid.
        int64_t promised = 0;
        for (const Reward& r : given->rewards)
            if (r.type == Reward::Type::Currency && r.data.starts_with("coins")) promised += r.amount;
        EXPECT_EQ(promised, eggCoins);
        EXPECT_EQ(panel->ShownValue(), before);
        Rest();
        EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "show"}));
        EXPECT_EQ(panel->ShownValue(), before + eggCoins);
        EXPECT_EQ(brimful::CurrencyEffectController::Instance()->AnimatedObjects(), 0);
        wheel_->ButtonClose_OnClicked();
        Run(0.5);
    }
}

TEST_F(SpinWheelTest, WithoutEggHooksAnEggIsStillGrantedAndTheWheelGoesOn) {
    Open();
    const int64_t hints = UserData::Hints();
    SpinTo(5);
    Rest();
    EXPECT_EQ(UserData::Hints(), hints + 1);
    EXPECT_EQ(wheel_->textButtonSpin->GetText(), "Spin Again");
    EXPECT_EQ(wheel_->panelCoins->ShownValue(), UserData::Coins());
}

TEST_F(SpinWheelTest, TheSecondSpinIsPaidByItsOwnVideoAndAfterItOnlyAcceptRemains) {
    Open();
    EXPECT_EQ(wheel_->textButtonSpin->GetText(), "Spin");
    EXPECT_EQ(wheel_->textButtonClose->GetText(), "Close");
    SpinTo(0);
    // The buttons went away for the turn.
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonSpin.Get()), 0.0f);
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonClose.Get()), 0.0f);
    Rest();
    Run(0.3);
    EXPECT_EQ(wheel_->textButtonSpin->GetText(), "Spin Again");
    EXPECT_EQ(wheel_->textButtonClose->GetText(), "Accept");
    EXPECT_TRUE(Shown(wheel_->buttonSpin.Get()));
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonSpin.Get()), 1.0f);
    EXPECT_TRUE(wheel_->IsDoubleSpin());

    SpinTo(1);
    Rest();
    Run(0.3);
    EXPECT_EQ(host_.rewarded, (std::vector<std::string>{"rv_claim_spin_wheel", "rv_double_spin_wheel"}));
    EXPECT_FALSE(Shown(wheel_->buttonSpin.Get()));
    EXPECT_TRUE(Shown(wheel_->buttonClose.Get()));
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonClose.Get()), 1.0f);
    EXPECT_EQ(wheel_->textButtonClose->GetText(), "Accept");
    // No third spin, whatever is pressed.
    wheel_->ButtonSpin_OnClicked();
    Run(0.5);
    EXPECT_EQ(host_.rewarded.size(), 2u);
    EXPECT_FALSE(wheel_->IsSpinning());
    wheel_->ButtonClose_OnClicked();
    Run(0.5);
    EXPECT_FALSE(wheel_->IsOpen());
}

TEST_F(SpinWheelTest, PressesDuringTheTurnDoNothing) {
    Open();
    SpinTo(2);
    const int64_t coins = UserData::Coins();
    // The buttons are pressed as a person would and their handlers called directly: neither a new video,
    // a second prize nor a close.
    Run(1.0);
    wheel_->buttonSpin->Click();
    wheel_->buttonClose->Click();
    wheel_->ButtonSpin_OnClicked();
    wheel_->ButtonClose_OnClicked();
    Run(0.5);
    EXPECT_EQ(host_.rewarded.size(), 1u);
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_TRUE(wheel_->IsOpen());
    EXPECT_TRUE(wheel_->IsSpinning());
    Rest();
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_EQ(SlotUnderPointer().first, 2);
}

TEST_F(SpinWheelTest, WithNoVideoReadyTheMessageShowsAndTheWheelDoesNotTurn) {
    brimful::AdMediationKit::Instance()->Settings().rewarded.ready = false;
    Open();
    const int64_t coins = UserData::Coins();
    wheel_->ButtonSpin_OnClicked();
    Run(1.0);
    ASSERT_EQ(engine::PlatformServices::MessageBoxes().size(), 1u);
    const auto& box = engine::PlatformServices::MessageBoxes()[0];
    EXPECT_EQ(box.title, "Whoops!");
    EXPECT_EQ(box.message,
              "We are having trouble connecting to the network.\nPlease check your connection or try again "
              "later.");
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Ok"}));
    EXPECT_TRUE(host_.rewarded.empty());
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonSpin.Get()), 1.0f);
}

TEST_F(SpinWheelTest, AVideoThatNeverPaysTurnsNothingAndLeavesTheButtons) {
    host_.pays = false;
    Open();
    const int64_t coins = UserData::Coins();
    wheel_->ButtonSpin_OnClicked();
    Run(1.0);
    EXPECT_EQ(host_.rewarded.size(), 1u);
    EXPECT_FALSE(wheel_->IsSpinning());
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_TRUE(Shown(wheel_->buttonSpin.Get()));
    EXPECT_FLOAT_EQ(Scale(wheel_->buttonSpin.Get()), 1.0f);
    wheel_->ButtonClose_OnClicked();
    Run(0.5);
    EXPECT_FALSE(wheel_->IsOpen());
}

// The result screen of a first win of a third level opens the wheel after its timeline and shows its
// buttons only once the wheel is closed.
TEST_F(SpinWheelTest, TheResultScreenWaitsForTheWheelBeforeItsButtons) {
    brimful::UIResultController* result = brimful::ResultScreen::Create();
    result->spinWheel = wheel_;
    Frames(1);
    result->Initialize(3);
    result->SetEggProgress(1, 1, false, false);
    result->SetShowSpinWheel(true);
    result->Show(3, 1.0f, false);
    Run(4.5);
    ASSERT_TRUE(wheel_->IsOpen());
    EXPECT_FALSE(Shown(result->buttonNext.Get()));
    SpinTo(4);
    Rest();
    Run(3.0);
    EXPECT_FALSE(Shown(result->buttonNext.Get()));
    wheel_->ButtonClose_OnClicked();
    Run(0.5);
    EXPECT_FALSE(wheel_->IsOpen());
    EXPECT_TRUE(Shown(result->buttonNext.Get()));
}

}  // namespace
