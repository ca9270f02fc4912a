#pragma once

#include <utility>

#include "game/economy/Reward.h"

namespace brimful {

// One prize slot of the spin wheel: what it pays and its weight in the draw. Both are fixed once made.
class SpinWheelReward {
public:
    SpinWheelReward(Reward reward, float chance) : reward_(std::move(reward)), chance_(chance) {}

    // The prize: coins as Currency "coins", or an egg as Egg with the egg's stored form as its data.
    const Reward& GetReward() const { return reward_; }
    // The slot's weight; a slot is drawn with its share of the sum of all weights.
    float Chance() const { return chance_; }

private:
    Reward reward_;
    float chance_;
};

}  // namespace brimful
