#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace enginetest {

// A fresh headless engine per test, driven by a manual clock: every frame lasts exactly frameSeconds.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(double frameSeconds = 0.02) {
        auto clock = std::make_unique<engine::ManualClock>(frameSeconds);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock));
        engine::Random::Seed(1234);
    }
    ~EngineTest() override { engine_.reset(); }

    engine::Engine& E() { return *engine_; }
    engine::ManualClock& Clock() { return *clock_; }
    void Frames(int n) { engine_->RunFrames(n); }

    engine::Log::Capture log_;
    engine::ManualClock* clock_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace enginetest
