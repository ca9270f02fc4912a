#pragma once

namespace brimful {

class SpinWheelController;

// Builds the spin wheel's screen in code into the scene being built: its canvas above the result screen
// with the backdrop, the title banner, the star and coin counters, the turning wheel with its slot
// template, the frame with the lamp template and the pointer, and the spin and close buttons.
class SpinWheelScreen {
public:
    // Drawn above the result screen (5) and below the fader and the coin effect.
    static constexpr int SortingOrder = 6;
    // Where the wheel's parts sit, in canvas units of the reference screen: the wheel's middle above the
    // screen's middle, the face's and the frame's sizes, the lamps' and the slot labels' radii.
    static constexpr float WheelY = 40.0f;
    static constexpr float FaceSize = 800.0f;
    static constexpr float FrameSize = 920.0f;
    static constexpr float LampRadius = 428.0f;
    static constexpr float PrizeRadius = 268.0f;

    // Builds the screen and returns its controller (its canvas off until Show).
    static SpinWheelController* Create();
};

}  // namespace brimful
