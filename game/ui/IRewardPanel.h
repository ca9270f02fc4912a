#pragma once

#include <optional>

#include "game/economy/SurpriseEgg.h"

namespace brimful {

// A screen the result screen opens after its timeline and waits on: the egg hatching screen (opened
// with an egg) or the spin wheel (opened with none). The result screen waits while IsOpen holds.
class IRewardPanel {
public:
    virtual ~IRewardPanel() = default;
    // Opens the screen; egg is the egg to hatch, none for the wheel.
    virtual void Open(const std::optional<SurpriseEgg>& egg) = 0;
    // Whether the screen is still showing.
    virtual bool IsOpen() const = 0;
};

}  // namespace brimful
