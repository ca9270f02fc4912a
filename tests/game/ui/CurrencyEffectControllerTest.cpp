/*
 * Sends coin icons from a point on the screen to a currency panel and checks that the figures on
 * both sides stay in step. A grant stores its coins at once, but the panel's valueToBeAdded keeps
 * them out of the shown figure, and each landing icon gives back its share. AnimatedObjects counts
 * the icons in flight, while the effect's child count also includes the badge. The tests step a
 * set number of frames to stop in mid-flight, or 120 and more to let everything land, so a change
 * to the flight's timing affects them.
 */
#include <algorithm>
#include <vector>

#include "CurrencyFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace brimful;
using uitest::CurrencyTest;

namespace {

// A currency the effect has no record of.
class PanelGems : public PanelCurrency {
public:
    BRIMFUL_COMPONENT(PanelGems)
    std::string_view Id() const override { return "Gem"; }
};

using CurrencyEffectControllerTest = CurrencyTest;

TEST(CurrencyEffectIconCount, FollowsTheAmountInBands) {
    // The pairs sit on both sides of each band's edge. More coins can mean fewer icons: 10 coins
    // fly as 10 icons, 11 as only 5.
    const std::pair<int, int> table[] = {{1, 1},    {7, 7},    {10, 10},  {11, 5},   {50, 5},
                                         {51, 9},   {90, 9},   {91, 15},  {100, 15}, {150, 15},
                                         {151, 20}, {200, 20}, {201, 25}, {5000, 25}};
    for (auto [count, icons] : table)
        EXPECT_EQ(CurrencyEffectController::IconCount(count), icons) << count;
}

TEST_F(CurrencyEffectControllerTest, TheCounterHoldsBackTheAmountAndClimbsBackAsTheCoinsLand) {
    UserData::AddCoins(1000);
    Frames(1);
    int calls = 0;
    Grant(100, [&] { ++calls; });
    EXPECT_EQ(panel_->valueToBeAdded, 100);
    EXPECT_EQ(effect_->AnimatedObjects(), 15);
    Frames(1);
    EXPECT_EQ(panel_->valueText->GetText(), "1,000");  // the stored 1,100 is not shown yet

    // 15 icons of 6 coins; the last one also carries the 10 left over.
    std::vector<int64_t> held{panel_->valueToBeAdded};
    // Sampled once a frame, so icons landing in the same frame leave a single entry: 100, 94, 88
    // and so on down to 16, then 0.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (panel_->valueToBeAdded != held.back()) held.push_back(panel_->valueToBeAdded);
    }
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(held.back(), 0);
    EXPECT_EQ(held[held.size() - 2] % 6, 4);  // 16 (or a multiple of 6 above it when two landed in a frame)
    // The final drop to 0 is left out because it includes the last icon's 16, which is not a
    // multiple of 6.
    for (size_t i = 1; i + 1 < held.size(); ++i)
        EXPECT_EQ((held[i - 1] - held[i]) % 6, 0) << i;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(effect_->AnimatedObjects(), 0);
    EXPECT_EQ(panel_->valueText->GetText(), "1,100");
}

TEST_F(CurrencyEffectControllerTest, OverlappingFlightsEndOnTheStoredAmount) {
    int calls = 0;
    Grant(7, [&] { ++calls; });
    EXPECT_EQ(effect_->AnimatedObjects(), 7);
    Frames(20);
    Grant(250, [&] { ++calls; });
    Frames(10);
    Grant(37, [&] { ++calls; });
    // Held back plus shown must equal the stored 7 + 250 + 37 = 294 at any moment, however many
    // icons have landed by now.
    EXPECT_EQ(panel_->valueToBeAdded + panel_->ShownValue(), 294);
    Frames(150);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(panel_->valueToBeAdded, 0);
    EXPECT_EQ(panel_->valueText->GetText(), "294");
}

TEST_F(CurrencyEffectControllerTest, NothingFliesForNoCoinsOrAnUnknownCurrency) {
    auto* gems = engine::RectTransform::CreateObject("Gems", screen_->transform())
                     ->gameObject()
                     ->AddComponent<PanelGems>();
    bool called = false;
    auto call = [&] { called = true; };
    effect_->SpawnCurrency(10, {100, 100}, gems, true, "", std::nullopt, std::nullopt, call);
    effect_->SpawnCurrency(10, {100, 100}, nullptr, true, "", std::nullopt, std::nullopt, call);
    EXPECT_EQ(effect_->transform()->ChildCount(), 0);  // no badge either
    // A count of 0 still shows its badge ("+0"), but no icon flies.
    effect_->SpawnCurrency(0, {100, 100}, panel_, true, "", std::nullopt, std::nullopt, call);
    EXPECT_EQ(effect_->AnimatedObjects(), 0);
    EXPECT_EQ(effect_->transform()->ChildCount(), 1);
    EXPECT_EQ(panel_->valueToBeAdded, 0);
    EXPECT_EQ(gems->valueToBeAdded, 0);
    Frames(120);
    // The callback depends on icons landing, so a count of 0 never runs it, even after the badge
    // has had its time.
    EXPECT_FALSE(called);
}

TEST_F(CurrencyEffectControllerTest, CoinsForADestroyedPanelLandWithoutCallingBack) {
    bool called = false;
    Grant(40, [&] { called = true; });
    Frames(20);
    // Destroyed with the five icons still in the air; from here on the checks read only effect_,
    // not panel_.
    engine::Destroy(panel_->gameObject());
    Frames(120);
    EXPECT_FALSE(called);
    EXPECT_EQ(effect_->AnimatedObjects(), 0);
    // The icons and the badge are gone.
    EXPECT_EQ(effect_->transform()->ChildCount(), 0);
}

TEST_F(CurrencyEffectControllerTest, FlightsAndBadgesRunWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    bool called = false;
    Grant(20, [&] { called = true; });
    ASSERT_EQ(effect_->transform()->ChildCount(), 5 + 1);  // five icons and the badge
    // Icons are added before the badge, so the 5 icons for 20 coins take indices 0 to 4.
    auto* badge = effect_->transform()->GetChild(5);
    EXPECT_EQ(badge->gameObject()->GetComponentInChildren<engine::Text>()->GetText(), "+20");
    Frames(120);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(effect_->transform()->ChildCount(), 0);
}

TEST_F(CurrencyEffectControllerTest, TheInformationTextShowsOnlyWhenGiven) {
    effect_->SpawnCurrency(3, {270, 480}, panel_, true, "Daily bonus", engine::Color::Red(),
                           engine::Vector2{0, 50}, nullptr);
    std::vector<engine::Text*> labels = effect_->gameObject()->GetComponentsInChildren<engine::Text>();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->GetText(), "Daily bonus");
    EXPECT_EQ(labels[1]->GetText(), "+3");
    EXPECT_EQ(labels[1]->GetColor(), engine::Color::Red());
    // The text sits above the badge, where its template places it.
    EXPECT_GT(labels[0]->transform()->Position().y, labels[1]->transform()->Position().y);
    // Empties the effect first, so that the count of 3 below covers only the second spawn's icons.
    Frames(120);
    EXPECT_EQ(effect_->transform()->ChildCount(), 0);

    effect_->SpawnCurrency(3, {270, 480}, panel_, false, "Daily bonus", std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(effect_->transform()->ChildCount(), 3);  // icons alone
}

TEST_F(CurrencyEffectControllerTest, IconsAimAtTheCoinOfThePanel) {
    Grant(1);
    engine::Transform* icon = effect_->transform()->GetChild(0);
    EXPECT_NEAR(icon->Position().x, 270, 0.01f);
    EXPECT_NEAR(icon->Position().y, 480, 0.01f);
    // After the burst and the pause it closes in on the panel's marker, and lands on it after 0.9 s.
    const engine::Vector3 aim = panel_->AimPosition();
    auto distance = [&] { return (icon->Position() - aim).Magnitude(); };
    Frames(37);
    const float set = distance();
    Frames(8);
    const float half = distance();
    Frames(8);
    EXPECT_LT(half, set);
    EXPECT_LT(distance(), 0.15f * set);
    // 37 + 8 + 8 + 2 makes 55 frames, just past 0.9 s at 60 a second. distance() is not called
    // after this, because a landed icon is removed.
    Frames(2);
    EXPECT_EQ(effect_->AnimatedObjects(), 0);
}

}  // namespace
