/*
 * Checks on which frame coroutines start, resume and stop, with frames driven by hand. Small
 * routines write to counters, flags or a log through raw pointers, so those targets must outlive
 * the frames that step the routine. Each test starts routines on a component, advances with
 * Frames(n) and compares what was written with the number of steps expected.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    BRIMFUL_COMPONENT(Host)
};

class RoutineTest : public enginetest::EngineTest {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
    std::vector<std::string> log;
};

// Counts before it waits, so the counter equals the number of steps taken, the one inside
// StartCoroutine included.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await Wait::NextFrame();
    }
}

Routine WaitGameSeconds(double s, bool* done) {
    co_await Wait::Seconds(s);
    *done = true;
}

Routine WaitRealSeconds(double s, bool* done) {
    co_await Wait::RealSeconds(s);
    *done = true;
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int n = 0;
    MakeHost()->StartCoroutine(CountFrames(&n));
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    // Frames last 0.02 s of real time; 0.2 s of game time at each scale.
    struct Case {
        float scale;
        int framesBeforeDone;  // -1: never within 100 frames
    };
    // At scale 0.5 a frame adds 0.01 s of game time, so 0.2 s takes 20 frames. At scale 0 game
    // time stands still and the loop below gives up at 100.
    for (Case c : {Case{1.0f, 10}, Case{0.5f, 20}, Case{0.0f, -1}}) {
        Time::SetTimeScale(c.scale);
        bool game = false, real = false;
        Host* h = MakeHost();
        h->StartCoroutine(WaitGameSeconds(0.2, &game));
        h->StartCoroutine(WaitRealSeconds(0.2, &real));
        int frames = 0;
        while (!game && frames < 100) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(game ? frames : -1, c.framesBeforeDone) << "scale " << c.scale;
        // The loop has run for at least 10 frames by now, which is 0.2 s of real time, so this
        // wait has had time to end in all three cases.
        EXPECT_TRUE(real) << "real-time waits ignore the scale " << c.scale;
        // At scale 0 the game-time wait is still pending and points at this pass's flag, so the
        // host must go before the flag does.
        DestroyImmediate(h->gameObject());
    }
}

TEST_F(RoutineTest, StopsWithItsObjectAndByHandle) {
    int a = 0, b = 0, c = 0;
    Host* ha = MakeHost();
    Host* hb = MakeHost();
    Host* hc = MakeHost();
    ha->StartCoroutine(CountFrames(&a));
    hb->StartCoroutine(CountFrames(&b));
    RoutineHandle rc = hc->StartCoroutine(CountFrames(&c));
    Frames(1);
    // All counters stand at 2 here: one step at the start and one in the frame just run.
    // Deactivating and StopCoroutine take effect before the next step, so a and c stay at 2.
    ha->gameObject()->SetActive(false);
    Destroy(hb->gameObject());
    hc->StopCoroutine(rc);
    EXPECT_FALSE(E().Routines().IsRunning(rc));
    Frames(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);  // destroyed at the end of the next frame, after one more step
    EXPECT_EQ(c, 2);
    // A disabled component keeps its routines; an inactive object cannot start one.
    ha->gameObject()->SetActive(true);
    int d = 0;
    ha->SetEnabled(false);
    ha->StartCoroutine(CountFrames(&d));
    Frames(1);
    EXPECT_EQ(d, 2);
    ha->gameObject()->SetActive(false);
    // A refused start returns a handle that tests false, so the caller can tell without reading
    // the log.
    EXPECT_FALSE(ha->StartCoroutine(CountFrames(&d)));
    EXPECT_TRUE(log_.Contains("is inactive"));
}

TEST_F(RoutineTest, NestedRoutinesUntilAndEndOfFrame) {
    auto inner = [](std::vector<std::string>* out) -> Routine {
        out->push_back("inner start");
        co_await Wait::Frames(2);
        out->push_back("inner end");
    };
    // Parameters are copied into the coroutine's frame, but captures stay in the lambda object.
    // This lambda captures inner, so it must stay alive while its routine can still run, as it
    // does as a local of the test.
    auto outer = [inner](std::vector<std::string>* out, bool* flag) -> Routine {
        out->push_back("outer start");
        co_await inner(out);
        out->push_back("after inner");
        co_await Wait::Until([flag] { return *flag; });
        out->push_back("after until");
        co_await Wait::EndOfFrame();
        out->push_back("end of frame");
    };
    bool flag = false;
    MakeHost()->StartCoroutine(outer(&log, &flag));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // The inner wait ends on the second frame and the outer routine goes on in that same frame;
    // the hand-over costs no extra frame.
    Frames(2);
    EXPECT_EQ(log.back(), "after inner");
    Frames(2);
    EXPECT_EQ(log.back(), "after inner");
    // One frame is enough for both remaining waits, because the end of the frame comes after the
    // step that tests the flag.
    flag = true;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "after inner",
                                             "after until", "end of frame"}));
    Frames(1);
    EXPECT_EQ(E().Routines().Count(), 0);
}

// Starts one routine from inside the frame (in Start or Update) and notes the frame it resumes on.
class Starter : public Component {
public:
    BRIMFUL_COMPONENT(Starter)
    Starter(Wait::Awaiter (*wait)(), bool inStart) : wait_(wait), inStart_(inStart) {}
    void Start() override {
        if (inStart_) Begin();
    }
    void Update() override {
        if (!inStart_ && !begun_) Begin();
    }
    // Stays at -1 until the wait is over; the test loop uses that to know when to stop stepping.
    int64_t resumedOn = -1;

private:
    // Sets the flag first, so that later Update calls do not start a second routine.
    void Begin() {
        begun_ = true;
        StartCoroutine(Run());
    }
    Routine Run() {
        co_await wait_();
        resumedOn = Time::FrameCount();
    }
    // A plain function pointer, so the awaiter is made inside the running routine and not when the
    // table of cases is built.
    Wait::Awaiter (*wait_)();
    bool inStart_;
    bool begun_ = false;
};

TEST_F(RoutineTest, WaitsBegunInsideAFrameCountFromTheNextFrame) {
    // Frames last 0.02 s; every routine here starts on frame 1.
    struct Case {
        const char* name;
        Wait::Awaiter (*wait)();
        bool inStart;
        int64_t resumedOn;
    };
    // The starting frame counts as 1. At 0.02 s a frame, 0.1 s is five frames and ends on frame 6;
    // a wait of 0 s still costs one frame.
    const Case cases[] = {
        {"next frame from Start", [] { return Wait::NextFrame(); }, true, 2},
        {"next frame from Update", [] { return Wait::NextFrame(); }, false, 2},
        {"three frames", [] { return Wait::Frames(3); }, false, 4},
        {"0.1 s of game time", [] { return Wait::Seconds(0.1); }, false, 6},
        {"no time at all", [] { return Wait::Seconds(0.0); }, false, 2},
        {"0.04 s of real time", [] { return Wait::RealSeconds(0.04); }, true, 3},
        {"end of this frame", [] { return Wait::EndOfFrame(); }, false, 1},
        {"next fixed step", [] { return Wait::FixedUpdate(); }, false, 2},
    };
    for (const Case& c : cases) {
        // Frame numbers run on from case to case, so results are taken relative to this one: first
        // = 7 and a resume on 8 give 8 - 7 + 1 = 2.
        int64_t first = Time::FrameCount() + 1;
        Starter* s = GameObject::Create("starter")->AddComponent<Starter>(c.wait, c.inStart);
        for (int i = 0; i < 10 && s->resumedOn < 0; ++i)
            Frames(1);
        EXPECT_EQ(s->resumedOn - first + 1, c.resumedOn) << c.name;
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(RoutineTest, StopsWithItsComponentAndFromInside) {
    int a = 0, b = 0, c = 0;
    Host* h = MakeHost();
    Host* other = h->gameObject()->AddComponent<Host>();
    h->StartCoroutine(CountFrames(&a));
    other->StartCoroutine(CountFrames(&b));
    // A routine that stops itself by its own handle runs on to its next wait, then no more.
    RoutineHandle self;
    auto selfStopping = [](Host* host, RoutineHandle* handle, int* n) -> Routine {
        for (;;) {
            // The first step runs inside StartCoroutine, before self has been assigned. Stopping
            // on the second step makes sure that the handle is filled in.
            if (++*n == 2) host->StopCoroutine(*handle);
            co_await Wait::NextFrame();
        }
    };
    self = h->StartCoroutine(selfStopping(h, &self, &c));
    // Both components sit on one object, so this shows that a routine belongs to the component
    // that started it: a goes on counting while b ends.
    Destroy(other);
    Frames(3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 2);  // one more step in the frame it was destroyed in
    EXPECT_EQ(c, 2);
    h->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(E().Routines().Count(), 0);
}

}  // namespace
