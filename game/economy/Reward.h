#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/json/JsonFields.h"

namespace brimful {

// Something the player wins outside a level: coins, hints, a glass skin or a whole surprise egg. A reward
// is first written as a description (a coin range, "any glass"), made concrete by Validate and paid out by
// Claim.
struct Reward {
    // The kind of prize; the numbers are the stored form.
    enum class Type : int32_t { Currency = 0, Cosmetic = 1, Egg = 2 };

    Type type = Type::Currency;
    // What is given: for Currency and Cosmetic parts separated by '-' ("coins", "hints",
    // "coins-50-150-50", "glass", "glass-rv", a glass skin id); for Egg the egg's stored form.
    std::string data;
    // How many coins or hints.
    int32_t amount = 0;

    Reward() = default;
    Reward(Type type, std::string data, int32_t amount) : type(type), data(std::move(data)), amount(amount) {}

    // Turns the description into a concrete prize: a coin range "coins-min-max-step" draws an amount (a
    // random multiple of step from min to max, both included) and keeps its data; "glass" becomes a skin
    // the player can still unlock (or its price in coins when every one is owned), "glass-rv" a skin
    // otherwise unlocked by video. Other rewards stay as they are. A description that cannot be read (a
    // range with a part that is not a number, a step of 0 or less, min above max, an unknown skin id) is
    // refused: an error line names it, its amount becomes 0 so that it grants nothing, and the result is
    // false.
    bool Validate();
    // Pays the reward out: Currency "coins" or "hints" (the part before the first '-') adds amount to the
    // wallet, any other currency gives nothing; a Cosmetic skin id unlocks that skin, or pays its price in
    // coins (never below 0) when it is owned already; an unknown skin gives nothing; an Egg claims the
    // egg read from data.
    void Claim() const;

    bool operator==(const Reward&) const = default;
};

// Stored as {"type":n,"data":"...","amount":n}, in that order.
BRIMFUL_JSON_FIELDS(Reward, type, data, amount)

}  // namespace brimful
