#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/economy/UserData.h"
#include "game/store/SecurePrefs.h"

namespace economytest {

// A fresh store and wallet per test, randomness on a fixed seed, log lines captured.
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        brimful::SecurePrefs::Reset();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        brimful::UserData::Reset();
        engine::Random::Seed(1234);
    }
    ~EconomyTest() override {
        brimful::UserData::Reset();
        brimful::SecurePrefs::Reset();
    }

    engine::Log::Capture log_;
};

}  // namespace economytest
