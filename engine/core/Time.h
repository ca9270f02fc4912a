#pragma once

#include <cstdint>

namespace engine {

// Frame timing of the running engine. Inside a fixed step, DeltaTime() is the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    // Scales game time (0 pauses fixed steps, game-time waits and scaled tweens).
    static void SetTimeScale(float scale);
    // Game time since start.
    static double GameTime();
    // Real time since start, unaffected by the time scale.
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    static bool InFixedStep();
    // Inside a fixed step, a number that no other fixed step of this process shares (of this engine or
    // an earlier one); 0 outside fixed steps.
    static uint64_t FixedStepSerial();
};

// The values behind Time, one set per engine.
struct TimeState {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    // Longest frame the game will account for; a longer frame is cut to this, which caps catch-up.
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtime = 0.0;
    double accumulator = 0.0;
    int64_t frameCount = 0;
    int fixedStepsLastFrame = 0;
    bool inFixedStep = false;
    uint64_t fixedStepSerial = 0;
};

}  // namespace engine
