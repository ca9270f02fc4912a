#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "EconomyFixture.h"
#include "engine/json/JsonValue.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/SurpriseEggs.h"
#include "game/economy/UserData.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

using namespace brimful;
using economytest::EconomyTest;

namespace {

using Type = SurpriseEgg::Type;

std::string_view KeyOf(Type type) {
    return type == Type::Normal ? Global::UserNormalEggProgress : Global::UserGoldenEggProgress;
}

using UserDataTest = EconomyTest;

TEST_F(UserDataTest, EggProgressEarnsAnEggForEachFullRequirementAndStoresTheRest) {
    struct Case {
        Type type;
        int32_t start, add, progress;
        size_t eggs;
    } cases[] = {
        {Type::Normal, 4, 1, 0, 1},    // exactly full
        {Type::Normal, 3, 12, 0, 3},   // 15 = three eggs at once
        {Type::Normal, 2, 1, 3, 0},    // not yet
        {Type::Normal, 4, 7, 1, 2},    // over twice, remainder kept
        {Type::Golden, 29, 1, 0, 1},   // the golden requirement is 30
        {Type::Golden, 4, 1, 5, 0},    // five points are not a golden egg
        {Type::Golden, 10, 50, 0, 2},  // 60 = two golden eggs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << " " << c.start << " + " << c.add);
        UserData::Reset();
        UserData::SurpriseEggRewards();
        SecurePrefs::SetInt(KeyOf(c.type), c.start);
        EXPECT_EQ(UserData::AddEggProgress(c.type, c.add), c.progress);
        EXPECT_EQ(SecurePrefs::GetInt(KeyOf(c.type)), c.progress);
        std::vector<SurpriseEgg> eggs = UserData::SurpriseEggRewards();
        ASSERT_EQ(eggs.size(), c.eggs);
        for (const SurpriseEgg& egg : eggs)
            EXPECT_EQ(egg.type, c.type);
    }
}

TEST_F(UserDataTest, OneLevelPointFillsBothBarsAndTheTakingReadGivesNormalThenGoldenOnce) {
    UserData::SetEggProgress(Type::Normal, 4);
    UserData::SetEggProgress(Type::Golden, 29);
    UserData::AddEggProgressUponLevelCompletion();
    EXPECT_EQ(UserData::NormalEggProgress(), 0);
    EXPECT_EQ(UserData::GoldenEggProgress(), 0);
    // Another normal egg earned later still comes before the golden one.
    UserData::AddNormalEggProgress(5);

    std::vector<SurpriseEgg> eggs = UserData::SurpriseEggRewards();
    ASSERT_EQ(eggs.size(), 3u);
    EXPECT_EQ(eggs[0].type, Type::Normal);
    EXPECT_EQ(eggs[1].type, Type::Normal);
    EXPECT_EQ(eggs[2].type, Type::Golden);
    EXPECT_TRUE(UserData::SurpriseEggRewards().empty());
}

TEST_F(UserDataTest, EarnedEggsAreDrawnAndValidated) {
    // Both normal eggs earned before the first is claimed get the fixed first set.
    UserData::AddNormalEggProgress(10);
    std::vector<SurpriseEgg> first = UserData::SurpriseEggRewards();
    ASSERT_EQ(first.size(), 2u);
    for (const SurpriseEgg& egg : first) {
        ASSERT_EQ(egg.rewards.size(), 3u);
        EXPECT_EQ(egg.rewards[0], SurpriseEggs::FirstNormalEggRewards()[0]);
        EXPECT_EQ(egg.rewards[1], SurpriseEggs::FirstNormalEggRewards()[1]);
        // The video skin became one of the skins unlocked by video.
        EXPECT_EQ(Cosmetics::GetGlass(egg.rewards[2].data).GetPrice(), -1) << egg.rewards[2].data;
    }

    // Once one is claimed, eggs come from the table with their coin range drawn.
    first[0].ClaimRewards();
    UserData::AddNormalEggProgress(5);
    UserData::AddGoldenEggProgress(30);
    std::vector<SurpriseEgg> later = UserData::SurpriseEggRewards();
    ASSERT_EQ(later.size(), 2u);
    ASSERT_EQ(later[0].rewards.size(), 2u);
    EXPECT_EQ(later[0].rewards[0].data, "coins-50-150-50");
    EXPECT_TRUE(later[0].rewards[0].amount == 50 || later[0].rewards[0].amount == 100 ||
                later[0].rewards[0].amount == 150)
        << later[0].rewards[0].amount;
    ASSERT_EQ(later[1].rewards.size(), 3u);
    EXPECT_GE(later[1].rewards[0].amount, 500);
    EXPECT_LE(later[1].rewards[0].amount, 1000);
}

TEST_F(UserDataTest, ProgressOfAKindWithoutARequirementIsReturnedAndNotStored) {
    const auto unknown = static_cast<Type>(7);
    EXPECT_EQ(UserData::AddEggProgress(unknown, 40), 40);
    UserData::SetEggProgress(unknown, 3);
    EXPECT_EQ(SecurePrefs::Count(), 0);
    EXPECT_TRUE(UserData::SurpriseEggRewards().empty());
}

TEST_F(UserDataTest, SpendingMoreCoinsThanThereAreGoesBelowZeroAndIsStored) {
    UserData::AddCoins(100);
    EXPECT_EQ(UserData::AddCoins(-150), -50);
    EXPECT_EQ(UserData::Coins(), -50);
    EXPECT_EQ(SecurePrefs::GetLong(Global::UserCoins), -50);
}

}  // namespace

TEST_F(UserDataTest, CoinsStopAtTheEndsOfInt64InsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    UserData::AddCoins(kMax - 50);
    EXPECT_EQ(UserData::AddCoins(100), kMax);
    EXPECT_EQ(UserData::AddCoinsUponLevelCompletion(), kMax);
    EXPECT_EQ(SecurePrefs::GetLong("coins"), kMax);
    EXPECT_EQ(UserData::AddCoins(-10), kMax - 10);
    UserData::AddCoins(kMin);
    EXPECT_EQ(UserData::AddCoins(kMin), kMin);
}

TEST_F(UserDataTest, PendingEggsAreKeptInTheStoreAndADamagedOneIsDroppedAlone) {
    UserData::AddNormalEggProgress(10);
    UserData::AddGoldenEggProgress(30);
    ASSERT_EQ(UserData::PendingSurpriseEggCount(), 3u);
    const std::string stored = SecurePrefs::GetString(UserData::PendingEggsKey);
    ASSERT_FALSE(stored.empty());

    // A later run (a new cache) finds them as they were earned, amounts and all.
    const std::vector<SurpriseEgg> before = [] {
        std::vector<SurpriseEgg> taken = UserData::SurpriseEggRewards();
        return taken;
    }();
    SecurePrefs::SetString(UserData::PendingEggsKey, stored);
    UserData::Reset();
    EXPECT_EQ(UserData::SurpriseEggRewards(), before);
    EXPECT_FALSE(SecurePrefs::HasKey(UserData::PendingEggsKey));

    // One damaged egg of three: an error names it and the other two survive, in order.
    engine::JsonValue list = engine::JsonValue::parse(stored);
    list[1] = "{\"type\":\"golden\"";
    SecurePrefs::SetString(UserData::PendingEggsKey, list.dump());
    UserData::Reset();
    log_.Clear();
    std::vector<SurpriseEgg> kept = UserData::SurpriseEggRewards();
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1);
    EXPECT_TRUE(log_.Contains("pending surprise egg 2"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], before[0]);
    EXPECT_EQ(kept[1], before[2]);

    // A list that is not a list is dropped whole, with an error, and nothing is lost beyond it.
    SecurePrefs::SetString(UserData::PendingEggsKey, "not a list");
    UserData::Reset();
    log_.Clear();
    EXPECT_TRUE(UserData::SurpriseEggRewards().empty());
    EXPECT_EQ(log_.Count(engine::Log::Level::Error), 1);
    UserData::AddNormalEggProgress(5);
    EXPECT_EQ(UserData::PendingSurpriseEggCount(), 1u);
}
