#pragma once

#include <string_view>

namespace brimful {

class UIResultController;

// Builds the level result screen in code into the scene being built: its canvas above the HUD with the
// backdrop and rays, the level label, the "Level Complete" banner and its flash, the trophy between two
// leaves, the confetti, the coin badge, the egg progress panel with its two bars, the buttons (Next,
// Retry, Shop, the coin multiplier) and a coin panel of its own.
class ResultScreen {
public:
    // Drawn above the HUD (1) and below the fader and the coin effect.
    static constexpr int SortingOrder = 5;

    // Builds the screen and returns its controller (its canvas off until Show).
    static UIResultController* Create();
};

}  // namespace brimful
