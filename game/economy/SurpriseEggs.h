#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/economy/Reward.h"
#include "game/economy/SurpriseEgg.h"

namespace brimful {

// The reward tables of the surprise eggs and the random egg draw. The tables are fixed in code and never
// modified: a drawn egg holds its own copy of a reward set.
class SurpriseEggs {
public:
    // A list of reward sets per egg kind (normal: a coin range and a hint; golden: a larger coin range, a
    // hint and a glass skin).
    static const std::map<SurpriseEgg::Type, std::vector<std::vector<Reward>>>& RewardTables();
    // The fixed set of a player's very first normal egg: 100 coins, a hint and a glass skin otherwise
    // unlocked by video.
    static const std::vector<Reward>& FirstNormalEggRewards();
    // Whether the player has not yet claimed a normal egg (the store's claim count is 0 or less).
    static bool IsFirstNormalEggDue();

    // A new egg of the kind: the fixed first set for a normal egg while the first is due, else a draw at
    // the approximate current level. The rewards are still descriptions (see SurpriseEgg::ValidateRewards).
    static SurpriseEgg Random(SurpriseEgg::Type type);
    // One reward set of the kind's list chosen uniformly at random; the level does not change the choice.
    // A kind without a table is logged and gives an egg without rewards.
    static SurpriseEgg Random(SurpriseEgg::Type type, int64_t level);
};

}  // namespace brimful
