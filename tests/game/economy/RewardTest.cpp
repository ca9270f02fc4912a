/*
 * Follows rewards from description to payout: validation turns a range or a generic skin into
 * something concrete, and claiming pays it into UserData or unlocks it in Cosmetics. Eggs bundle
 * rewards, travel as JSON and can themselves be the content of a reward. Random eggs are copied
 * from shared tables, except that the first normal egg has a fixed set until a claim is counted in
 * the store. Validation comes before claiming, since a range has no amount until it is drawn.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/Reward.h"
#include "game/economy/SurpriseEgg.h"
#include "game/economy/SurpriseEggs.h"
#include "game/economy/UserData.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

using namespace brimful;
using economytest::EconomyTest;

namespace {

using RT = Reward::Type;
using ET = SurpriseEgg::Type;

using RewardTest = EconomyTest;

// How often each amount comes out of many validations of one coin range.
std::map<int32_t, int> Draw(const std::string& range, int times) {
    std::map<int32_t, int> seen;
    for (int i = 0; i < times; ++i) {
        // A new reward for each draw, as validation writes the drawn amount into the object.
        Reward r(RT::Currency, range, 0);
        r.Validate();
        EXPECT_EQ(r.data, range);  // the data keeps "coins" first, so Claim pays coins
        ++seen[r.amount];
    }
    return seen;
}

TEST_F(RewardTest, CoinRangesDrawEveryStepFromMinToMaxEvenly) {
    std::map<int32_t, int> small = Draw("coins-50-150-50", 3000);
    // The size is asserted first because small[v] would insert a missing amount with a count of 0.
    ASSERT_EQ(small.size(), 3u);
    for (int32_t v : {50, 100, 150}) {
        // 3000 draws over three amounts average 1000 each, and the bounds leave 150 either way for
        // chance.
        EXPECT_GT(small[v], 850) << v;  // about a third each
        EXPECT_LT(small[v], 1150) << v;
    }
    std::map<int32_t, int> large = Draw("coins-500-1000-50", 2200);
    // Both ends count: (1000 - 500) / 50 + 1 = 11 amounts, about 200 draws each.
    ASSERT_EQ(large.size(), 11u);
    EXPECT_EQ(large.begin()->first, 500);
    EXPECT_EQ(large.rbegin()->first, 1000);
    for (auto [v, n] : large) {
        EXPECT_EQ(v % 50, 0) << v;
        EXPECT_GT(n, 120) << v;
    }
}

TEST_F(RewardTest, ValidateLeavesEverythingButReadableCoinRangesAlone) {
    // A range needs "coins" and three numbers. "coins-50-150" lacks the step and "gems-50-150-50"
    // is another currency, so both keep their amount of 7 and log no error.
    const Reward unchanged[] = {
        {RT::Currency, "coins", 100},
        {RT::Currency, "hints", 1},
        {RT::Currency, "coins-50-150", 7},
        {RT::Currency, "gems-50-150-50", 7},
        {RT::Cosmetic, "glass-angel", 1},
        {RT::Cosmetic, "hat", 1},
        {RT::Egg, R"({"type":0,"rewards":[]})", 1},
    };
    for (const Reward& r : unchanged) {
        Reward copy = r;
        copy.Validate();
        EXPECT_EQ(copy, r) << r.data;
    }
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 0);

    // Descriptions that cannot be read are refused with an error naming them, and then grant nothing.
    const Reward refused[] = {
        {RT::Currency, "coins-50-abc-50", 7}, {RT::Currency, "coins-50-x-50", 7},
        {RT::Currency, "coins-50-150-0", 7},  {RT::Currency, "coins-150-50-50", 7},
        {RT::Currency, "coins-50-150-x", 7},  {RT::Cosmetic, "glass-unicorn", 1},
    };
    for (const Reward& bad : refused) {
        SCOPED_TRACE(bad.data);
        log_.Clear();
        Reward r = bad;
        EXPECT_FALSE(r.Validate());
        // Setting the amount to 0 is what keeps a refused range harmless: the claim below still
        // sees "coins" first, but has nothing to pay.
        EXPECT_EQ(r.amount, 0);
        ASSERT_EQ(log_.Count(engine::Log::Level::Error), 1);
        EXPECT_TRUE(log_.Contains(bad.data));
        r.Claim();
        EXPECT_EQ(UserData::Coins(), 0);
        EXPECT_EQ(UserData::Hints(), 0);
        EXPECT_FALSE(Cosmetics::HasItem(Cosmetics::Type::Glass, "glass-unicorn"));
    }
}

TEST_F(RewardTest, GlassRewardsBecomeASkinThePlayerCanStillGetOrItsPrice) {
    Cosmetics::Initialize();
    // A video skin for the first egg's "glass-rv"; a priced skin for "glass".
    for (int i = 0; i < 20; ++i) {
        Reward rv(RT::Cosmetic, "glass-rv", 1);
        EXPECT_TRUE(rv.Validate());
        // A price of -1 marks the skins unlocked by video. An unknown id would look up the default
        // skin with price 0, so this check and the one for priced skins also prove that the id is
        // in the catalogue.
        EXPECT_EQ(Cosmetics::GetGlass(rv.data).GetPrice(), -1) << rv.data;
        Reward priced(RT::Cosmetic, "glass", 1);
        EXPECT_TRUE(priced.Validate());
        EXPECT_EQ(priced.type, RT::Cosmetic);
        EXPECT_GT(Cosmetics::GetGlass(priced.data).GetPrice(), 0) << priced.data;
    }
    // With every priced skin owned, "glass" pays the price of one of them in coins.
    for (const CosmeticGlass& g : Cosmetics::AllGlasses())
        if (g.GetPrice() > 0) Cosmetics::UnlockItem(Cosmetics::Type::Glass, g.Id());
    Reward owned(RT::Cosmetic, "glass", 1);
    EXPECT_TRUE(owned.Validate());
    // The reward changes kind in place, so callers must read type, data and amount again after
    // validating.
    EXPECT_EQ(owned.type, RT::Currency);
    EXPECT_EQ(owned.data, "coins");
    EXPECT_TRUE(owned.amount == 250 || owned.amount == 500 || owned.amount == 1000) << owned.amount;
}

TEST_F(RewardTest, ClaimPaysCoinsAndHintsByTheFirstPartOfTheData) {
    struct Case {
        Reward reward;
        int64_t coins, hints;
    } cases[] = {
        {{RT::Currency, "coins", 100}, 100, 0},
        {{RT::Currency, "hints", 2}, 0, 2},
        {{RT::Currency, "coins-50-150-50", 150}, 150, 0},  // a validated range
        {{RT::Currency, "gems", 5}, 0, 0},
        {{RT::Cosmetic, "glass-bear", 1}, 0, 0},  // unlocked, not paid
        {{RT::Cosmetic, "glass-boy", 1}, 0, 0},   // owned already: its price, 0
        {{RT::Cosmetic, "glass-unicorn", 1}, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case needs an empty wallet and store. The store is opened before
        // Cosmetics::Initialize so that ownership of the default skin is recorded in it, which
        // makes the "glass-boy" case one of an owned skin.
        UserData::Reset();
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        Cosmetics::Initialize();
        c.reward.Claim();
        EXPECT_EQ(UserData::Coins(), c.coins) << c.reward.data;
        EXPECT_EQ(UserData::Hints(), c.hints) << c.reward.data;
    }
}

TEST_F(RewardTest, AnEggIsStoredAsJsonAndReadBackValidated) {
    SurpriseEgg egg(ET::Golden, {{RT::Currency, "coins-500-1000-50", 0}, {RT::Cosmetic, "glass-bear", 1}});
    const std::string data = egg.ToData();
    // Types are written as their enum numbers, so renumbering either enum would change the meaning
    // of eggs already stored. The range goes out undrawn, with amount 0.
    EXPECT_EQ(data, R"({"type":1,"rewards":[{"type":0,"data":"coins-500-1000-50","amount":0},)"
                    R"({"type":1,"data":"glass-bear","amount":1}]})");

    std::optional<SurpriseEgg> back = SurpriseEgg::FromData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, ET::Golden);
    ASSERT_EQ(back->rewards.size(), 2u);
    EXPECT_GE(back->rewards[0].amount, 500);  // the range became an amount
    EXPECT_EQ(back->rewards[1], egg.rewards[1]);

    // The last text is valid JSON but not an object, so parsing alone does not make an egg.
    for (const char* bad : {"", "not json", "[1,2]"}) {
        log_.Clear();
        EXPECT_FALSE(SurpriseEgg::FromData(bad)) << bad;
        EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1) << bad;
    }
}

TEST_F(RewardTest, ClaimingAnEggPaysItsRewardsAndTheFirstNormalEggMarksItself) {
    SurpriseEgg golden(ET::Golden, {{RT::Currency, "coins", 10}});
    golden.ClaimRewards();
    EXPECT_EQ(UserData::Coins(), 10);
    EXPECT_TRUE(SurpriseEggs::IsFirstNormalEggDue());  // a golden egg is not the first normal one

    // An egg won as a reward pays its own rewards when the reward is claimed.
    SurpriseEgg inner(ET::Normal, {{RT::Currency, "coins", 100}, {RT::Currency, "hints", 1}});
    Reward(RT::Egg, inner.ToData(), 1).Claim();
    // 10 from the golden egg plus 100 from the inner one.
    EXPECT_EQ(UserData::Coins(), 110);
    EXPECT_EQ(UserData::Hints(), 1);
    // Claiming the inner normal egg raised the stored count, and that ends the first-egg rule.
    EXPECT_EQ(SecurePrefs::GetInt(Global::UserClaimNormalEggCount), 1);
    EXPECT_FALSE(SurpriseEggs::IsFirstNormalEggDue());

    // A damaged egg reward is reported and pays nothing.
    Reward(RT::Egg, "{broken", 1).Claim();
    EXPECT_EQ(UserData::Coins(), 110);
    // The log is not cleared in this test, so a count of 1 also shows that the earlier claims
    // logged no error.
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1);
}

TEST_F(RewardTest, RandomEggsCopyTheirTableAndTheFirstNormalEggIsFixed) {
    EXPECT_EQ(SurpriseEggs::Random(ET::Normal).rewards, SurpriseEggs::FirstNormalEggRewards());
    // The golden egg has no first set.
    EXPECT_EQ(SurpriseEggs::Random(ET::Golden).rewards, SurpriseEggs::RewardTables().at(ET::Golden)[0]);

    // A count of 1 stands for an egg already claimed, so the next normal egg comes from the table.
    SecurePrefs::SetInt(Global::UserClaimNormalEggCount, 1);
    SurpriseEgg egg = SurpriseEggs::Random(ET::Normal);
    EXPECT_EQ(egg.type, ET::Normal);
    // Compared before validation, while the range still has the table's amount of 0.
    EXPECT_EQ(egg.rewards, SurpriseEggs::RewardTables().at(ET::Normal)[0]);
    // Validating the drawn egg leaves the shared table a description.
    egg.ValidateRewards();
    EXPECT_NE(egg.rewards[0].amount, 0);
    // Were the rewards shared with the table instead of copied, the first drawn amount would stay
    // there for later eggs.
    EXPECT_EQ(SurpriseEggs::RewardTables().at(ET::Normal)[0][0].amount, 0);

    // A type without a table gives an egg with no rewards and one error, so the caller still gets
    // an object it can use.
    SurpriseEgg none = SurpriseEggs::Random(static_cast<ET>(5), 1);
    EXPECT_TRUE(none.rewards.empty());
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1);
}

}  // namespace
