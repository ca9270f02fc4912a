#pragma once

#include <string_view>

#include "game/ui/PanelCurrency.h"

namespace engine {
class RectTransform;
}

namespace brimful {

// The counter of the player's coins. Every enabled coin panel is on a list in the order enabled, and the
// most recently enabled one is the Instance that screens fly their coins to.
class PanelCoins : public PanelCurrency {
public:
    BRIMFUL_COMPONENT(PanelCoins)

    // The currency record id of coins.
    static constexpr std::string_view CoinId = "Coin";
    // Size of a panel made by Create, in canvas units.
    static constexpr float Width = 385.0f;
    static constexpr float Height = 120.0f;

    // The most recently enabled coin panel that is still enabled, or nullptr.
    static PanelCoins* Instance();
    // A coin panel under parent: a plate, the coin icon at its left end (the marker coins fly to) and the
    // value label in the rounded font. Placed in the middle of parent; the caller moves it.
    static PanelCoins* Create(engine::RectTransform* parent);

    std::string_view Id() const override { return CoinId; }
    // The wallet's coins.
    int64_t GetCurrentValue() const override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace brimful
