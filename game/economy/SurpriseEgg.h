#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonFields.h"
#include "game/economy/Reward.h"

namespace brimful {

// A bundle of rewards of one egg kind, earned by level progress or won on the wheel and opened on the egg
// screen.
struct SurpriseEgg {
    // The egg kind; the numbers are the stored form.
    enum class Type : int32_t { Normal = 0, Golden = 1 };

    Type type = Type::Normal;
    std::vector<Reward> rewards;

    SurpriseEgg() = default;
    SurpriseEgg(Type type, std::vector<Reward> rewards) : type(type), rewards(std::move(rewards)) {}
    // A normal egg.
    explicit SurpriseEgg(std::vector<Reward> rewards) : SurpriseEgg(Type::Normal, std::move(rewards)) {}

    // ValidateRewards at the approximate current level.
    void ValidateRewards();
    // Makes every reward concrete (Reward::Validate on a copy that replaces it). The level does not change
    // the outcome.
    void ValidateRewards(int64_t level);
    // Pays the egg out: the first normal egg of a player marks itself claimed in the store, then every
    // reward is claimed in order.
    void ClaimRewards() const;

    // The stored form: {"type":n,"rewards":[{"type":n,"data":"...","amount":n},...]}.
    std::string ToData() const;
    // The egg read from its stored form, with its rewards validated; none (and an error line) when the text
    // is not an egg.
    static std::optional<SurpriseEgg> FromData(std::string_view data);

    bool operator==(const SurpriseEgg&) const = default;
};

BRIMFUL_JSON_FIELDS(SurpriseEgg, type, rewards)

}  // namespace brimful
