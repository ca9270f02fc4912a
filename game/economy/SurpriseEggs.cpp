/*
 * Supplies the rewards of a newly drawn egg, copied from tables built on first use. Random checks
 * the stored claim count to see whether a normal egg gets the fixed first set, and otherwise picks
 * a set from the kind's list. ValidateRewards must then turn the ranges and "glass" entries into
 * actual prizes before the egg is claimed.
 */
#include "game/economy/SurpriseEggs.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

namespace brimful {

using RewardType = Reward::Type;

const std::map<SurpriseEgg::Type, std::vector<std::vector<Reward>>>& SurpriseEggs::RewardTables() {
    // The 0 beside a coin range is replaced by the amount Validate draws; the 1 beside "hints" is
    // paid as it stands.
    static const std::map<SurpriseEgg::Type, std::vector<std::vector<Reward>>> tables{
        {SurpriseEgg::Type::Normal,
         {{{RewardType::Currency, "coins-50-150-50", 0}, {RewardType::Currency, "hints", 1}}}},
        {SurpriseEgg::Type::Golden,
         {{{RewardType::Currency, "coins-500-1000-50", 0},
           {RewardType::Currency, "hints", 1},
           {RewardType::Cosmetic, "glass", 1}}}},
    };
    return tables;
}

const std::vector<Reward>& SurpriseEggs::FirstNormalEggRewards() {
    static const std::vector<Reward> first{{RewardType::Currency, "coins", 100},
                                           {RewardType::Currency, "hints", 1},
                                           {RewardType::Cosmetic, "glass-rv", 1}};
    return first;
}

bool SurpriseEggs::IsFirstNormalEggDue() {
    return SecurePrefs::GetInt(Global::UserClaimNormalEggCount) <= 0;
}

SurpriseEgg SurpriseEggs::Random(SurpriseEgg::Type type) {
    // The count changes on claiming, not on drawing, so normal eggs drawn before the first claim
    // all get the fixed set.
    if (type == SurpriseEgg::Type::Normal && IsFirstNormalEggDue())
        return SurpriseEgg(SurpriseEgg::Type::Normal, FirstNormalEggRewards());
    return Random(type, Global::ApproximateCurrentLevel());
}

SurpriseEgg SurpriseEggs::Random(SurpriseEgg::Type type, int64_t /*level*/) {
    auto it = RewardTables().find(type);
    if (it == RewardTables().end() || it->second.empty()) {
        engine::Log::Error("SurpriseEggs: no rewards for egg type " + std::to_string(static_cast<int>(type)));
        return SurpriseEgg(type, {});
    }
    const auto& sets = it->second;
    // The upper bound is exclusive; with one set per kind the index is 0.
    int index = engine::Random::Range(0, static_cast<int>(sets.size()));
    return SurpriseEgg(type, sets[static_cast<size_t>(index)]);
}

}  // namespace brimful
