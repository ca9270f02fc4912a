#pragma once

#include <chrono>

namespace engine {

// Where the engine reads real time from. Tests inject a manual clock to step exact frames.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed start.
    virtual double Now() = 0;
};

// The wall clock.
class SystemClock : public Clock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told. With autoStep set, every reading advances it by that much, so each
// frame lasts exactly autoStep seconds.
class ManualClock : public Clock {
public:
    explicit ManualClock(double autoStep = 0.0) : autoStep_(autoStep) {}
    double Now() override {
        now_ += autoStep_;
        return now_;
    }
    void Advance(double seconds) { now_ += seconds; }
    void SetAutoStep(double seconds) { autoStep_ = seconds; }
    double AutoStep() const { return autoStep_; }

private:
    double now_ = 0.0;
    double autoStep_;
};

}  // namespace engine
