#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/app/InputPlayer.h"
#include "game/app/ReplayTrace.h"
#include "game/services/CameraEx.h"

using namespace brimful;

namespace {

// What the game saw of the pointer on one frame.
struct Seen {
    int64_t frame = 0;
    bool down = false, held = false, up = false;
    engine::Vector2 position;
    bool keyE = false;
};

// Writes down the pointer each frame, as anything in the game that reads it would see it.
class PointerLog : public engine::Component {
public:
    BRIMFUL_COMPONENT(PointerLog)
    std::vector<Seen> seen;
    void Update() override {
        seen.push_back({engine::Time::FrameCount(), engine::Input::GetMouseButtonDown(0),
                        engine::Input::GetMouseButton(0), engine::Input::GetMouseButtonUp(0),
                        engine::Input::MousePosition(), engine::Input::GetKey(engine::KeyCode::E)});
    }
};

// A game camera over the 540 × 960 screen fitted to a 9 × 16 view: 60 pixels a world unit, the world
// origin in the middle of the picture.
class InputPlayerTest : public enginetest::EngineTest {
protected:
    InputPlayerTest() {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        auto* fit = go->AddComponent<CameraEx>();
        fit->viewSize = {9.0f, 16.0f};
        fit->Apply();
        log = engine::GameObject::Create("Log")->AddComponent<PointerLog>();
    }

    InputPlayer* Play(std::vector<InputScript::Action> actions) {
        std::map<std::string, engine::Vector2> buttons = {{"pencil", {70, 70}}, {"retry", {500, 900}}};
        first = engine::Time::FrameCount() + 1;
        return InputPlayer::Create(std::move(actions), [buttons](const std::string& b) {
            auto it = buttons.find(b);
            return it == buttons.end() ? std::nullopt : std::optional<engine::Vector2>(it->second);
        });
    }

    static InputScript::Action Click(double at, const std::string& button) {
        InputScript::Action a;
        a.at = at;
        a.button = button;
        return a;
    }
    static InputScript::Action Drag(double at, std::vector<engine::Vector2> points) {
        InputScript::Action a;
        a.at = at;
        a.drag = std::move(points);
        return a;
    }

    // The frames (counted from the player's first) on which the pointer went down, and went up.
    std::vector<int64_t> Downs() const {
        std::vector<int64_t> out;
        for (const Seen& s : log->seen)
            if (s.down) out.push_back(s.frame - first);
        return out;
    }
    std::vector<int64_t> Ups() const {
        std::vector<int64_t> out;
        for (const Seen& s : log->seen)
            if (s.up) out.push_back(s.frame - first);
        return out;
    }
    const Seen& At(int64_t frame) const {
        return log->seen.at(static_cast<size_t>(frame - log->seen[0].frame));
    }

    // The pointer stood at these pixels on a frame (world points become pixels through floats).
    static void ExpectAt(const Seen& s, engine::Vector2 pixels) {
        EXPECT_NEAR(s.position.x, pixels.x, 1e-3f) << "frame " << s.frame;
        EXPECT_NEAR(s.position.y, pixels.y, 1e-3f) << "frame " << s.frame;
    }

    engine::Camera* camera = nullptr;
    PointerLog* log = nullptr;
    int64_t first = 0;
};

TEST_F(InputPlayerTest, ADragIsDownHeldAndUpOnTheFramesOfItsPointsAtTheirPixels) {
    // Frame 0 of the play is at 0 s; 0.04 s is its third frame, whose feeds the game sees on the fourth.
    InputPlayer* player = Play({Drag(0.04, {{0, 0}, {1, 0.5f}, {-4.5f, -8}})});
    Frames(8);
    EXPECT_TRUE(player->Done());
    const int64_t down = first + 3;
    EXPECT_EQ(Downs(), (std::vector<int64_t>{3}));
    EXPECT_EQ(Ups(), (std::vector<int64_t>{6}));
    // Down on the first point, held through the others, up at the last on the frame after it.
    EXPECT_TRUE(At(down).held);
    ExpectAt(At(down), {270, 480});
    EXPECT_TRUE(At(down + 1).held && !At(down + 1).down);
    ExpectAt(At(down + 1), {330, 510});
    EXPECT_TRUE(At(down + 2).held);
    ExpectAt(At(down + 2), {0, 0});
    EXPECT_FALSE(At(down + 3).held);
    ExpectAt(At(down + 3), {0, 0});
    EXPECT_FALSE(At(down - 1).held);
}

TEST_F(InputPlayerTest, ADragWithAKeyHoldsTheKeyNotTheButton) {
    InputScript::Action drag = Drag(0.0, {{0, 0}, {1, 0.5f}});
    drag.key = engine::KeyCode::E;
    Play({drag});
    Frames(6);
    EXPECT_TRUE(Downs().empty());
    const int64_t held = first + 1;
    EXPECT_FALSE(At(held - 1).keyE);
    EXPECT_TRUE(At(held).keyE);
    ExpectAt(At(held), {270, 480});
    EXPECT_TRUE(At(held + 1).keyE);
    ExpectAt(At(held + 1), {330, 510});
    EXPECT_FALSE(At(held + 2).keyE);
}

TEST_F(InputPlayerTest, ARecordedKeyPressRunsBesideARecordedPointerPressAndRecordsBackTheSame) {
    // The pointer pressed over four frames; E pressed on its second and let go after the pointer's third.
    InputScript::Action press, key;
    press.frame = engine::Time::FrameCount() + 3;
    press.pointer = {{10, 20}, {11, 21}, {12, 22}, {13, 23}};
    key.frame = press.frame + 1;
    key.key = engine::KeyCode::E;
    key.pointer = {{11, 21}, {12, 22}, {13, 23}};
    ReplayTrace* trace = ReplayTrace::Create(true);
    InputPlayer* player = Play({press, key});
    Frames(8);
    EXPECT_TRUE(player->Done());
    EXPECT_EQ(Downs(), (std::vector<int64_t>{2}));
    EXPECT_EQ(Ups(), (std::vector<int64_t>{5}));
    const int64_t f = press.frame;
    EXPECT_FALSE(At(f).keyE);
    EXPECT_TRUE(At(f + 1).keyE && At(f + 2).keyE);
    EXPECT_FALSE(At(f + 3).keyE);
    ExpectAt(At(f + 2), {12, 22});

    // What the trace saw is the same two actions, so a recording of this run replays it.
    const std::vector<InputScript::Action> recorded = trace->Result().actions;
    ASSERT_EQ(recorded.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const InputScript::Action& want = i == 0 ? press : key;
        EXPECT_EQ(recorded[i].frame, want.frame) << i;
        EXPECT_EQ(recorded[i].key, want.key) << i;
        EXPECT_EQ(recorded[i].pointer, want.pointer) << i;
    }
}

TEST_F(InputPlayerTest, AClickIsDownOnTheButtonThenUp) {
    Play({Click(0, "retry")});
    Frames(4);
    EXPECT_EQ(Downs(), (std::vector<int64_t>{1}));
    EXPECT_EQ(Ups(), (std::vector<int64_t>{2}));
    ExpectAt(At(first + 1), {500, 900});
    ExpectAt(At(first + 2), {500, 900});
}

TEST_F(InputPlayerTest, AnActionDueWhileAnotherRunsWaitsForIt) {
    // All due at once: each starts on the frame after the one before has ended.
    Play({Click(0, "pencil"), Drag(0, {{0, 0}, {1, 0}}), Click(0, "retry")});
    Frames(10);
    // Click: fed 0 and 1; drag: fed 2, 3 and up on 4; click: fed 5 and 6 (seen a frame later each).
    EXPECT_EQ(Downs(), (std::vector<int64_t>{1, 3, 6}));
    EXPECT_EQ(Ups(), (std::vector<int64_t>{2, 5, 7}));
}

TEST_F(InputPlayerTest, AnUnknownButtonIsSkippedWithAnErrorLine) {
    InputPlayer* player = Play({Click(0, "torch"), Click(0, "pencil")});
    Frames(4);
    EXPECT_TRUE(log_.Contains("action 1: no button \"torch\" to click; skipped"));
    EXPECT_EQ(player->Skipped(), 1u);
    // The next action takes the skipped one's frame.
    EXPECT_EQ(Downs(), (std::vector<int64_t>{1}));
    ExpectAt(At(first + 1), {70, 70});
}

TEST_F(InputPlayerTest, ADragFromAHolderStartsWhereTheHolderIsWhenItStarts) {
    std::optional<engine::Vector2> holder;
    first = engine::Time::FrameCount() + 1;
    InputScript::Action drag = Drag(0.1, {{1, 1}});
    drag.fromHolder = "Ball";
    InputScript::Action later = drag;
    later.at = 1.0;
    InputPlayer* player = InputPlayer::Create(
        {drag, later}, {}, [&](const std::string& name) { return name == "Ball" ? holder : std::nullopt; });
    Frames(2);
    holder = engine::Vector2{-1, 0};  // made after the play began, before the drag
    Frames(7);
    EXPECT_EQ(Downs(), (std::vector<int64_t>{6}));
    ExpectAt(At(first + 6), {210, 480});
    ExpectAt(At(first + 7), {330, 540});
    EXPECT_EQ(Ups(), (std::vector<int64_t>{8}));
    holder.reset();
    Frames(50);
    EXPECT_TRUE(log_.Contains("action 2: no holder of the object \"Ball\""));
    EXPECT_TRUE(player->Done());
}

TEST_F(InputPlayerTest, NothingIsFedOrCountedBeforeThePlayStarts) {
    bool ready = false;
    InputPlayer* player = Play({Click(0.02, "pencil")});
    player->startWhen = [&] { return ready; };
    Frames(5);
    EXPECT_TRUE(Downs().empty());
    ready = true;
    Frames(4);
    // Started on frame 5; its second frame is at 0.02 s.
    EXPECT_EQ(Downs(), (std::vector<int64_t>{7}));
}

TEST_F(InputPlayerTest, ADragWithoutAGameCameraIsSkipped) {
    engine::DestroyImmediate(camera->gameObject());
    InputPlayer* player = Play({Drag(0, {{0, 0}})});
    Frames(3);
    EXPECT_TRUE(player->Done());
    EXPECT_TRUE(Downs().empty());
    EXPECT_TRUE(log_.Contains("action 1: no game camera"));
}

}  // namespace
