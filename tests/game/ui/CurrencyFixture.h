#pragma once

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/UserData.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/CurrencyEffectController.h"
#include "game/ui/PanelCoins.h"

namespace uitest {

// A screen canvas with one coin panel in its upper right corner, the effect controller, and a wallet on a
// store of its own; frames of 1/60 s on a screen of 540 × 960 pixels unless told otherwise.
class CurrencyTest : public enginetest::EngineTest {
protected:
    explicit CurrencyTest(int width = 540, int height = 960) : enginetest::EngineTest(1.0 / 60.0) {
        engine::Screen::Set(width, height);
        brimful::SecurePrefs::Reset();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        brimful::UserData::Reset();
        screen_ = engine::RectTransform::CreateObject("Screen");
        screen_->gameObject()->AddComponent<engine::CanvasScaler>();
        screen_->gameObject()->AddComponent<engine::Canvas>();
        panel_ = brimful::PanelCoins::Create(screen_);
        auto* rt = panel_->GetComponent<engine::RectTransform>();
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetPivot({1, 1});
        rt->SetAnchoredPosition({-40, -60});
        effect_ = brimful::CurrencyEffectController::Instance();
    }
    ~CurrencyTest() override {
        engine_.reset();
        brimful::UserData::Reset();
        brimful::SecurePrefs::Reset();
        engine::Screen::Set(540, 960);
    }

    // Flies count coins from the middle of the screen into the panel, as a screen that grants them does.
    void Grant(int count, std::function<void()> onComplete = nullptr) {
        brimful::UserData::AddCoins(count);
        const engine::Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
        effect_->SpawnCurrency(count, middle, panel_, true, "", std::nullopt, std::nullopt,
                               std::move(onComplete));
    }

    engine::RectTransform* screen_;
    brimful::PanelCoins* panel_;
    brimful::CurrencyEffectController* effect_;
};

}  // namespace uitest
