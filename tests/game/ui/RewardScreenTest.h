#pragma once

#include "EngineTest.h"
#include "RewardHost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/economy/UserData.h"
#include "game/level/GameHost.h"
#include "game/store/SecurePrefs.h"

namespace uitest {

// A headless engine for the result screen and the reward screens it opens: frames of 1/60 s on a screen
// of width × height pixels, a wallet on a store of its own, and a host whose videos pay at once. The
// screen goes back to 540 × 960 pixels after the test.
class RewardScreenTest : public enginetest::EngineTest {
protected:
    explicit RewardScreenTest(int width = 540, int height = 960) : enginetest::EngineTest(1.0 / 60.0) {
        engine::Screen::Set(width, height);
        brimful::SecurePrefs::Reset();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        brimful::UserData::Reset();
        brimful::GameHost::SetCurrent(&host_);
    }
    ~RewardScreenTest() override {
        // The screens go before the host they call and the store they write.
        engine_.reset();
        brimful::GameHost::SetCurrent(nullptr);
        brimful::UserData::Reset();
        brimful::SecurePrefs::Reset();
        engine::Screen::Set(540, 960);
    }

    void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }
    static float Scale(const engine::Component* c) { return c->transform()->LocalScale().x; }

    RewardHost host_;
};

}  // namespace uitest
