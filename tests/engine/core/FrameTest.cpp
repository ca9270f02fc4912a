#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;
Strings gOrder;

// Stands in for the systems of the other areas: input reads at the frame's start, physics steps after
// FixedUpdate (and delivers its contacts there), tweens after Update, drawing after LateUpdate.
struct PhaseSystem : EngineSystem {
    void FrameBegin() override { gOrder.push_back("input"); }
    void FixedStep(float dt) override {
        gOrder.push_back(dt == 0.02f ? "physics step" : "physics step of a wrong length");
    }
    void AfterUpdate() override { gOrder.push_back("tweens"); }
    void Render() override { gOrder.push_back("render"); }
    void FrameEnd() override { gOrder.push_back("frame end"); }
};

struct Actor : Component {
    BRIMFUL_COMPONENT(Actor)
    void Start() override { gOrder.push_back("Start"); }
    void FixedUpdate() override {
        gOrder.push_back(Time::DeltaTime() == 0.02f ? "FixedUpdate" : "FixedUpdate with a wrong delta");
    }
    void Update() override {
        gOrder.push_back("Update");
        if (dieInUpdate) Destroy(gameObject());
    }
    void LateUpdate() override { gOrder.push_back("LateUpdate"); }
    void OnDisable() override { gOrder.push_back("OnDisable"); }
    void OnDestroy() override { gOrder.push_back("OnDestroy"); }
    bool dieInUpdate = false;
};

struct Host : Component {
    BRIMFUL_COMPONENT(Host)
};

Routine Every(Wait::Awaiter (*wait)(), const char* what) {
    for (;;) {
        co_await wait();
        gOrder.push_back(what);
    }
}
Wait::Awaiter NextFrame() {
    return Wait::NextFrame();
}
Wait::Awaiter FixedStep() {
    return Wait::FixedUpdate();
}
Wait::Awaiter EndOfFrame() {
    return Wait::EndOfFrame();
}

// Frames of 0.04 s: two fixed steps each.
class FrameTest : public enginetest::EngineTest {
protected:
    FrameTest() : EngineTest(0.04) { gOrder.clear(); }
};

TEST_F(FrameTest, OneFrameRunsEveryPhaseInTheEnginesOrder) {
    E().AddSystem(std::make_unique<PhaseSystem>());
    Actor* actor = GameObject::Create("actor")->AddComponent<Actor>();
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(Every(NextFrame, "routine after a frame"));
    host->StartCoroutine(Every(FixedStep, "routine after a fixed step"));
    host->StartCoroutine(Every(EndOfFrame, "routine at the end of the frame"));

    Frames(1);
    EXPECT_EQ(gOrder, (Strings{"input", "Start", "FixedUpdate", "physics step", "routine after a fixed step",
                               "FixedUpdate", "physics step", "routine after a fixed step", "Update",
                               "routine after a frame", "tweens", "LateUpdate", "render",
                               "routine at the end of the frame", "frame end"}));

    gOrder.clear();
    actor->dieInUpdate = true;
    Frames(1);
    EXPECT_EQ(gOrder, (Strings{"input", "FixedUpdate", "physics step", "routine after a fixed step",
                               "FixedUpdate", "physics step", "routine after a fixed step", "Update",
                               "routine after a frame", "tweens", "LateUpdate", "render",
                               "routine at the end of the frame", "frame end", "OnDisable", "OnDestroy"}));
}

TEST_F(FrameTest, TimeValuesFollowTheClockAndTheScale) {
    Frames(2);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.04f);
    EXPECT_NEAR(Time::GameTime(), 0.08, 1e-9);
    Time::SetTimeScale(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.04f);
    EXPECT_NEAR(Time::GameTime(), 0.10, 1e-9);
    EXPECT_NEAR(Time::UnscaledTime(), 0.12, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.12, 1e-9);
    EXPECT_EQ(E().TimeValues().fixedStepsLastFrame, 1);
    Time::SetTimeScale(-1.0f);  // no running backwards
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
    Time::SetTimeScale(std::nanf(""));
    Time::SetTimeScale(INFINITY);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log_.HasError("Time scale must be a finite number, not nan; ignored"));
    EXPECT_TRUE(log_.HasError("Time scale must be a finite number, not inf; ignored"));
    Frames(1);
    EXPECT_NEAR(Time::GameTime(), 0.14, 1e-9);
}

TEST_F(FrameTest, LongFramesRunCappedFixedSteps) {
    Clock().SetAutoStep(0.0);
    Frames(1);
    struct Case {
        double frameSeconds;
        float scale;
        int steps;
    };
    // A one-second frame counts as a third of a second (16 steps, 0.0133 s left over); what is left
    // over carries into the next frame; a paused game steps nothing however long the frame.
    for (Case c : {Case{1.0, 1.0f, 16}, Case{0.05, 1.0f, 3}, Case{10.0, 0.5f, 8}, Case{0.5, 0.0f, 0}}) {
        Time::SetTimeScale(c.scale);
        Clock().Advance(c.frameSeconds);
        Frames(1);
        EXPECT_EQ(E().TimeValues().fixedStepsLastFrame, c.steps)
            << c.frameSeconds << " s at scale " << c.scale;
    }
}

// Notes the fixed step's serial in each of its hooks.
struct SerialRecorder : Component {
    BRIMFUL_COMPONENT(SerialRecorder)
    std::vector<uint64_t> fixed, update;
    void FixedUpdate() override { fixed.push_back(Time::FixedStepSerial()); }
    void Update() override { update.push_back(Time::FixedStepSerial()); }
};

// Every fixed step has a serial that no other step shares, also a step of an engine made after this
// one (a drop keeps the serial of the step it last ran in); outside fixed steps it is 0.
TEST_F(FrameTest, EachFixedStepHasASerialOfItsOwnAcrossEngines) {
    auto* first = GameObject::Create("a")->AddComponent<SerialRecorder>();
    Frames(2);
    const std::vector<uint64_t> before = first->fixed;
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(first->update, (std::vector<uint64_t>{0, 0}));
    engine_.reset();
    engine_ = std::make_unique<Engine>(std::make_unique<ManualClock>(0.04));
    auto* second = GameObject::Create("b")->AddComponent<SerialRecorder>();
    Frames(2);
    std::vector<uint64_t> all = before;
    all.insert(all.end(), second->fixed.begin(), second->fixed.end());
    ASSERT_EQ(all.size(), 8u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GT(all[i], all[i - 1]);
    EXPECT_NE(all.front(), 0u);
}

}  // namespace
