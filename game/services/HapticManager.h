#pragma once

namespace brimful {

// Haptic ticks of the phone's view (a key-press feeling), at most one per 0.05 s of real time. The
// power only says whether to tick at all: every tick is the same platform tick.
class HapticManager {
public:
    // Shortest real time between two ticks.
    static constexpr double MinInterval = 0.05;

    HapticManager();

    // A tick when power > 0 and at least MinInterval has passed since the last one (the first counts
    // from time 0); true when the platform ticked.
    bool Execute(float power);
    // Real seconds of the last tick (0 before the first).
    double LastTaptic() const { return lastTaptic_; }

private:
    double lastTaptic_ = 0.0;
};

}  // namespace brimful
