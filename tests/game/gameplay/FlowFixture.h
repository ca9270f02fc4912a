#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/app/GuideInput.h"
#include "game/app/LevelSession.h"
#include "game/drawing/DrawController.h"
#include "game/gameplay/MainFlow.h"
#include "game/kits/AnalyticsKit.h"
#include "game/kits/KitLog.h"
#include "game/level/GameController.h"
#include "game/level/LevelRecord.h"
#include "game/level/LevelWriter.h"
#include "game/services/CameraEx.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/UIGameplayController.h"

namespace flowtest {

using brimful::LevelRecord;

// The level's metadata item with the given data (a JSON object).
inline LevelRecord Metadata(const std::string& json, const std::string& id = "metadata") {
    return {"Metadata", id, {}, engine::Quaternion::Identity(), {1, 1, 1}, {{"Brimful.Metadata", json}}};
}

// A blue glass standing on a wide shelf, its bottom at y = -2.5.
inline std::vector<LevelRecord> GlassOnShelf(float x = 0.0f) {
    return {{"Glass",
             "glass",
             {x, -2.19f, 0},
             engine::Quaternion::Identity(),
             {1, 1, 1},
             {{"Brimful.Glass", R"({"lockRotation":true,"colorDataIndex":0,"colorDataName":"Blue"})"}}},
            {"StaticItem_1", "shelf", {x, -3.25f, 0}, engine::Quaternion::Identity(), {6, 0.5f, 1}, {}}};
}

// A blue pipe high up on the left, pouring down.
inline LevelRecord Pipe() {
    return {"PipeMix",
            "pipe",
            {-3.0f, 6.0f, 0},
            engine::Quaternion::Euler(0, 0, -90),
            {1, 1, 1},
            {{"Brimful.PipeMix",
              R"({"velocity":2.0,"spawnRadius":0.1,"waterInterval":0.05,"waterCount":10,
                  "colorDataName":"Blue","colorDataIndex":0,"points":[
                  {"tangentMode":0,"position":{"x":-1,"y":0},"leftTangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0}},
                  {"tangentMode":0,"position":{"x":0,"y":0},"leftTangent":{"x":0,"y":0},"rightTangent":{"x":0,"y":0}}]})"}}};
}

// One level played as the game plays it (LevelSession on a fresh headless engine), with the pointer fed
// at screen points. Frames last 0.02 s; every feed is seen by the frame that follows it.
class FlowTest : public enginetest::EngineTest {
protected:
    FlowTest() {
        ResetRunState();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    }
    ~FlowTest() override {
        engine::Time::SetTimeScale(1.0f);
        session_.reset();
        engine_.reset();
        ResetRunState();
    }

    // A fresh engine and store, for a test that plays several levels in turn.
    void Restart() {
        engine::Time::SetTimeScale(1.0f);
        session_.reset();
        engine_.reset();
        ResetRunState();
        auto clock = std::make_unique<engine::ManualClock>(0.02);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock));
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    }

    static void ResetRunState() {
        brimful::SecurePrefs::Reset();
        brimful::AnalyticsKit::Reset();
        brimful::KitLog::Clear();
        brimful::GameController::ResetStatics();
        brimful::MainFlow::ResetLevelAttempt();
        brimful::MainFlow::isUsingHint = false;
    }

    // Builds the level and runs frames until it is uncovered and its props are released (at most 2 s).
    void Play(const std::vector<LevelRecord>& records, int64_t level = 1) {
        session_ = std::make_unique<brimful::LevelSession>(brimful::LevelWriter::Encode(records), level);
        std::string error;
        ASSERT_TRUE(session_->Start(E(), error)) << error;
        for (int i = 0; i < 100 && !brimful::LevelSession::ReadyForInput(); ++i)
            Frames(1);
        ASSERT_TRUE(brimful::LevelSession::ReadyForInput());
        ASSERT_NE(Flow(), nullptr);
    }

    brimful::MainFlow* Flow() const { return session_->Flow(); }
    brimful::GameController* Game() const { return session_->Controller(); }
    brimful::UIGameplayController* Hud() const { return Flow()->gameplayController.Get(); }
    brimful::DrawController* Draw() const { return Flow()->drawController.Get(); }
    bool Started() const { return Game()->IsGameStarted(); }
    bool PipesOpen() const {
        for (const auto& pipe : Flow()->pipes)
            if (!pipe || !pipe->IsOpened()) return false;
        return !Flow()->pipes.empty();
    }

    // A world point as a screen point of the game camera.
    static engine::Vector2 Screen(engine::Vector3 world) {
        const engine::Vector3 s = brimful::CameraEx::Instance()->Camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vector2 Button(const std::string& name) {
        std::optional<engine::Vector2> p = brimful::LevelSession::ButtonScreenPosition(name);
        EXPECT_TRUE(p.has_value()) << "no HUD button " << name;
        return p.value_or(engine::Vector2{});
    }

    // One frame each.
    void Down(engine::Vector2 screen) {
        engine::Input::FeedMouseButton(0, true, screen);
        Frames(1);
    }
    void MoveTo(engine::Vector2 screen) {
        engine::Input::FeedMousePosition(screen);
        Frames(1);
    }
    void Up(engine::Vector2 screen) {
        engine::Input::FeedMouseButton(0, false, screen);
        Frames(1);
    }
    void Click(engine::Vector2 screen) {
        Down(screen);
        Up(screen);
    }
    void ClickButton(const std::string& name) { Click(Button(name)); }
    // Down on the first world point, held through the others, up on the last.
    void Drag(const std::vector<engine::Vector3>& world) {
        Down(Screen(world.front()));
        for (size_t i = 1; i < world.size(); ++i)
            MoveTo(Screen(world[i]));
        Up(Screen(world.back()));
    }
    void Seconds(double s) { Frames(static_cast<int>(s / 0.02 + 0.5)); }
    // A first run of level 1 holds the input until the torch is pressed (the torch tutorial): presses
    // it, then gives the tool the HUD had selected back.
    void PassTorchTutorial() {
        brimful::ButtonTool* before = Hud()->SelectedTool();
        ClickButton("torch");
        if (before && before->toolType != brimful::ToolType::Torch)
            ClickButton(
                brimful::GuideInput::ToolButton(static_cast<int>(before->toolType), before->ObjectName));
    }

    std::unique_ptr<brimful::LevelSession> session_;
};

}  // namespace flowtest
