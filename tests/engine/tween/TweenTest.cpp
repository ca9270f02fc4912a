/*
 * Plays tweens through the public Tweens calls and checks their timing, delays, loops,
 * from-values, callbacks, targets and time scale. A typical test starts a tween on a Box's getter
 * and setter, steps the engine with Frames, then compares the value, the count of sets and the
 * journal that Note callbacks write. The numbers rest on a frame of 0.02 s, so a 0.1 s tween takes
 * five frames and a linear one covers a fifth of its way in each. The setters keep a pointer to
 * their Box, so a Box must outlive its running tween. Values in mid-flight get a tolerance, while
 * most end values must match exactly.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tweentest {
namespace {
using namespace engine;
using Strings = std::vector<std::string>;

TEST_F(TweenTest, ValueTweenPlaysFrameByFrameAndEndsExactlyWithCallbacksInOrder) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 10.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .OnStart(Note("start"))
                        .OnComplete(Note("complete"))
                        .OnKill(Note("kill"));
    int updates = 0;
    // The callback is added through the handle after the tween is made but before the first frame,
    // so it counts all five updates, the completing one included.
    h.OnUpdate([&] { ++updates; });
    Frames(1);
    EXPECT_NEAR(box.value, 2.0f, 1e-4f);
    EXPECT_EQ(journal_, Strings{"start"});
    Frames(3);
    EXPECT_NEAR(box.value, 8.0f, 1e-4f);
    EXPECT_TRUE(h.IsPlaying());
    Frames(1);
    EXPECT_EQ(box.value, 10.0f);
    EXPECT_EQ(updates, 5);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split the macro's arguments.
    EXPECT_EQ(journal_, (Strings{"start", "complete", "kill"}));
    // Killed on completion: the handle reads as none and nothing more happens.
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.IsActive());
    // The count of sets shows a write even when it stores the same value, which comparing
    // box.value alone would miss.
    int sets = box.sets;
    Frames(3);
    EXPECT_EQ(box.sets, sets);
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

// Five of ten frames is t = 0.5, and OutQuad gives 1 - (1 - 0.5)² = 0.75, where a linear ease
// would give 0.5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Box box;
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.2f);
    Frames(5);
    EXPECT_NEAR(box.value, 0.75f, 1e-4f);
}

// The 0.1 s delay takes five frames. On the fifth the tween starts with no time played, so it
// writes its start value, and the sixth frame is the first that moves it: 0.5 + (1 - 0.5) × 0.2 =
// 0.6.
TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheDelayEnds) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .SetDelay(0.1f)
                        .OnStart(Note("start"));
    Frames(3);
    EXPECT_EQ(box.sets, 0);
    EXPECT_TRUE(journal_.empty());
    box.value = 0.5f;  // changed during the delay: this is the start
    Frames(2);
    EXPECT_EQ(journal_, Strings{"start"});
    EXPECT_NEAR(box.value, 0.5f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(box.value, 0.6f, 1e-4f);
    Frames(4);
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_FALSE(h);
}

// From swaps the ends: the value given to To becomes the start and the current value the end.
// FromValue replaces only the start and keeps the end. Relative adds the current value to the
// start, so from 5 a relative From with 2 plays 7 to 5, and a relative FromValue(3) plays 8 to 10.
TEST_F(TweenTest, FromValuesAreSetAtOnceAndPlayToTheirEnd) {
    struct Case {
        const char* name;
        float now, end;
        int mode;  // 0: From(), 1: From(relative), 2: FromValue(3), 3: FromValue(3, relative)
        float expectStart, expectEnd;
    };
    const Case cases[] = {
        {"from end", 5, 1, 0, 1, 5},
        {"from end relative", 5, 2, 1, 7, 5},
        {"from value", 5, 10, 2, 3, 10},
        {"from value relative", 5, 10, 3, 8, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box box;
        box.value = c.now;
        TweenHandle h = Tweens::To(box.Get(), box.Set(), c.end, 0.1f).SetEase(Ease::Linear);
        if (c.mode == 0) h.From();
        if (c.mode == 1) h.From(true);
        if (c.mode == 2) h.FromValue(3.0f);
        if (c.mode == 3) h.FromValue(3.0f, true);
        EXPECT_EQ(box.value, c.expectStart);  // before any frame
        Frames(1);
        // One frame of five is a fifth of the way, in either direction: 1 to 5 gives 1.8, and 7 to
        // 5 gives 6.6.
        EXPECT_NEAR(box.value, c.expectStart + (c.expectEnd - c.expectStart) * 0.2f, 1e-4f);
        Frames(4);
        EXPECT_EQ(box.value, c.expectEnd);
    }
}

// The tween holds a float and the from-value is a Vector3. An accepted from-value is written at
// once, so zero sets before any frame shows that the refused one never reached the setter.
TEST_F(TweenTest, FromValueOfAnotherKindIsRefused) {
    Box box;
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f).FromValue(Vector3{1, 2, 3});
    EXPECT_TRUE(log_.HasError("From value of another kind than the tween's value; ignored"));
    EXPECT_EQ(box.sets, 0);
}

// The 2 is a distance and not a target: 5 + 2 = 7, where an absolute end would leave the box at 2.
TEST_F(TweenTest, RelativeEndAddsToTheStart) {
    Box box;
    box.value = 5.0f;
    Tweens::To(box.Get(), box.Set(), 2.0f, 0.1f).SetRelative();
    Frames(5);
    EXPECT_EQ(box.value, 7.0f);
}

TEST_F(TweenTest, RestartLoopsPlayEachCycleFromTheStart) {
    Box box;
    int steps = 0;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete(Note("complete"));
    // Six frames are one full cycle of five plus one frame of the second, so the value is back at
    // 0.2 with one loop counted.
    Frames(6);
    EXPECT_NEAR(box.value, 0.2f, 1e-4f);
    EXPECT_EQ(h.CompletedLoops(), 1);
    EXPECT_EQ(steps, 1);
    Frames(9);
    EXPECT_EQ(box.value, 1.0f);
    // The last cycle counts as a step too, so three loops give three step callbacks but a single
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(journal_, Strings{"complete"});
    EXPECT_FALSE(h);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1)
                        .OnComplete(Note("complete"));
    // 101 frames are 20 cycles of five and one frame more, which leaves the value at 0.2 in the
    // 21st cycle.
    Frames(101);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(h.CompletedLoops(), 20);
    EXPECT_NEAR(box.value, 0.2f, 1e-4f);
    EXPECT_TRUE(journal_.empty());
    // Completing an endless tween finishes the cycle it is in.
    h.Complete();
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_EQ(journal_, Strings{"complete"});
    EXPECT_FALSE(h);
}

// Each direction counts as one loop, so two loops are one trip out and back. Two frames into the
// return the value is 1 - 0.4 = 0.6, and the tween ends at its start, 0, and not at the end value
// passed to To.
TEST_F(TweenTest, YoyoLoopsPlayBackToTheStart) {
    Box box;
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(5);
    EXPECT_EQ(box.value, 1.0f);
    Frames(2);
    EXPECT_NEAR(box.value, 0.6f, 1e-4f);
    Frames(3);
    EXPECT_EQ(box.value, 0.0f);
}

TEST_F(TweenTest, KeptAliveTweenCanBeRestartedAfterCompleting) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f)
                        .SetEase(Ease::Linear)
                        .SetAutoKill(false)
                        .OnComplete(Note("complete"));
    Frames(10);
    // An assertion and not an expectation, because the rest of the test needs a live handle. With
    // auto-kill off, the tween that completed on the fifth frame is still there on the tenth, and
    // it stays until Kill is called.
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(box.value, 1.0f);
    h.Restart();
    EXPECT_EQ(box.value, 0.0f);  // back at the start at once
    EXPECT_TRUE(h.IsPlaying());
    Frames(2);
    EXPECT_NEAR(box.value, 0.4f, 1e-4f);
    Frames(3);
    EXPECT_EQ(journal_, (Strings{"complete", "complete"}));
    h.Kill();
    EXPECT_FALSE(h);
}

// Time spent paused is not caught up: two frames reach 0.4, five paused frames add nothing, and
// the next played frame gives 0.6 instead of jumping to the end.
TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f).SetEase(Ease::Linear);
    Frames(2);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    Frames(5);
    EXPECT_NEAR(box.value, 0.4f, 1e-4f);
    h.Play();
    Frames(1);
    EXPECT_NEAR(box.value, 0.6f, 1e-4f);
}

// A plain Kill leaves the value at 0.4 and runs only the kill callback. Kill(true) first writes
// the end value and runs the completion callback, and the kill callback comes after it.
TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    Box a, b;
    TweenHandle ha = Tweens::To(a.Get(), a.Set(), 1.0f, 0.1f)
                         .SetEase(Ease::Linear)
                         .OnComplete(Note("a complete"))
                         .OnKill(Note("a kill"));
    TweenHandle hb = Tweens::To(b.Get(), b.Set(), 1.0f, 0.1f)
                         .SetEase(Ease::Linear)
                         .OnComplete(Note("b complete"))
                         .OnKill(Note("b kill"));
    Frames(2);
    ha.Kill();
    hb.Kill(true);
    EXPECT_NEAR(a.value, 0.4f, 1e-4f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(journal_, (Strings{"a kill", "b complete", "b kill"}));
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    ha.Complete();  // on a handle that reads as none: nothing
    EXPECT_NEAR(a.value, 0.4f, 1e-4f);
}

TEST_F(TweenTest, TargetWideOperationsTouchOnlyThatTarget) {
    // A target is only compared by address here, so plain ints serve as tags and their values
    // never matter.
    int targetA = 0, targetB = 0;
    Box a1, a2, b;
    Tweens::To(a1.Get(), a1.Set(), 1.0f, 0.1f).SetTarget(&targetA);
    Tweens::To(a2.Get(), a2.Set(), 1.0f, 0.1f).SetTarget(&targetA).OnComplete(Note("a2 complete"));
    TweenHandle hb = Tweens::To(b.Get(), b.Set(), 1.0f, 0.1f).SetTarget(&targetB);
    Frames(1);
    EXPECT_TRUE(Tweens::IsTweening(&targetA));
    // Kill and Complete return how many tweens they hit. Kill does not complete, so a2's
    // completion note must stay out of the journal, and a second Kill on the same target finds
    // nothing and returns 0.
    EXPECT_EQ(Tweens::Kill(&targetA), 2);
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(hb.IsPlaying());
    EXPECT_EQ(Tweens::Complete(&targetB), 1);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_FALSE(hb);
    EXPECT_EQ(Tweens::Kill(&targetA), 0);
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopQuietly) {
    GameObject* go = GameObject::Create("mover");
    Box box;
    // A generic tween linked to the object, and a transform shortcut.
    TweenHandle linked = Tweens::To(box.Get(), box.Set(), 1.0f, 0.5f)
                             .SetTarget(go)
                             .OnComplete(Note("complete"))
                             .OnKill(Note("kill"));
    TweenHandle moving =
        Tweens::Move(go->transform(), Vector3{5, 0, 0}, 0.5f).OnComplete(Note("move complete"));
    Frames(2);
    int sets = box.sets;
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame, after the tweens ran
    // Destroy waits for the end of the frame, so the linked tween still writes once in that frame.
    // After that it is dropped without its kill or completion callback, which is why the journal
    // stays empty.
    EXPECT_EQ(box.sets, sets + 1);
    Frames(30);
    EXPECT_EQ(box.sets, sets + 1);
    EXPECT_FALSE(linked);
    EXPECT_FALSE(moving);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(TweenSystem::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, ObjectDestroyedInsideAnotherTweensCallbackIsNotTouchedAgain) {
    GameObject* go = GameObject::Create("victim");
    Box killerBox, box;
    // The killer tween is made first and so updates before the other one. When it destroys the
    // object on the third frame, the second tween has not yet run in that frame, and its count
    // stays at the two sets of the frames before.
    Tweens::To(killerBox.Get(), killerBox.Set(), 1.0f, 1.0f).OnUpdate([&] {
        if (Time::FrameCount() == 3) DestroyImmediate(go);
    });
    Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f).SetTarget(go);
    Frames(2);
    EXPECT_EQ(box.sets, 2);
    Frames(5);
    EXPECT_EQ(box.sets, 2);
}

TEST_F(TweenTest, UnscaledTweensPlayUnderTimeScaleZero) {
    Box scaled, unscaled;
    Time::SetTimeScale(0.0f);
    Tweens::To(scaled.Get(), scaled.Set(), 1.0f, 0.1f).SetEase(Ease::Linear);
    TweenHandle h =
        Tweens::To(unscaled.Get(), unscaled.Set(), 1.0f, 0.1f).SetEase(Ease::Linear).SetUnscaledTime();
    Frames(2);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_NEAR(unscaled.value, 0.4f, 1e-4f);
    Frames(3);
    EXPECT_EQ(unscaled.value, 1.0f);
    EXPECT_FALSE(h);
    Time::SetTimeScale(0.5f);
    // At half scale a frame counts for 0.01 s, so five frames play 0.05 s of 0.1 s and reach 0.5.
    // The two frames and three more spent at scale zero added nothing.
    Frames(5);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-4f);
}

TEST_F(TweenTest, CallbacksMayMakeKillAndCompleteTweens) {
    Box first, second, victim, other;
    // Declared outside the callback, which captures it by reference, so that the handle of the
    // tween made inside can be checked afterwards.
    TweenHandle secondHandle;
    TweenHandle victimHandle = Tweens::To(victim.Get(), victim.Set(), 1.0f, 1.0f).OnKill(Note("victim kill"));
    TweenHandle otherHandle = Tweens::To(other.Get(), other.Set(), 1.0f, 1.0f)
                                  .SetEase(Ease::Linear)
                                  .OnComplete(Note("other complete"));
    // The 0.04 s tween completes on its second frame, in the middle of the engine's pass over the
    // tweens. Its callback then removes one tween, finishes another and adds a third during that
    // pass. The kill and completion callbacks it triggers run at once, within the call, which the
    // journal order below shows.
    Tweens::To(first.Get(), first.Set(), 1.0f, 0.04f).SetEase(Ease::Linear).OnComplete([&] {
        journal_.push_back("first complete");
        victimHandle.Kill();
        otherHandle.Complete();
        secondHandle = Tweens::To(second.Get(), second.Set(), 1.0f, 0.04f)
                           .SetEase(Ease::Linear)
                           .OnComplete(Note("second complete"));
    });
    Frames(2);
    EXPECT_EQ(journal_, (Strings{"first complete", "victim kill", "other complete"}));
    EXPECT_EQ(other.value, 1.0f);
    // Made during the update: it starts on the next frame.
    EXPECT_TRUE(secondHandle);
    EXPECT_EQ(second.sets, 0);
    Frames(2);
    EXPECT_EQ(second.value, 1.0f);
    EXPECT_EQ(journal_.back(), "second complete");
}

TEST_F(TweenTest, TweenKillingItselfInItsOwnUpdateStops) {
    Box box;
    // Declared before it is assigned, because the callback captures h by reference and reads it
    // only when the first update runs.
    TweenHandle h;
    h = Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f).OnUpdate([&] { h.Kill(); }).OnComplete(Note("complete"));
    Frames(3);
    // The update callback runs after the value is written, so one set happens before the tween
    // kills itself.
    EXPECT_EQ(box.sets, 1);
    EXPECT_FALSE(h);
    EXPECT_TRUE(journal_.empty());
}

// With SetSpeedBased the 4 is units per second, not seconds: a distance of 2 takes 2 / 4 = 0.5 s,
// or 25 frames. The duration is read after a frame has run, when the tween has started and its
// distance is known.
TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
    GameObject* go = GameObject::Create("runner");
    TweenHandle h =
        Tweens::Move(go->transform(), Vector3{2, 0, 0}, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(h.Duration(), 0.5f, 1e-6f);
    Frames(23);
    EXPECT_TRUE(h);
    Frames(1);
    EXPECT_EQ(go->transform()->Position(), (Vector3{2, 0, 0}));
    EXPECT_FALSE(h);
}

TEST_F(TweenTest, TransformShortcutsReachTheirEnds) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({1, 1, 0});
    GameObject* go = GameObject::Create("child", parent->transform());
    Transform* t = go->transform();
    Tweens::LocalMove(t, {2, 0, 0}, 0.1f);
    Tweens::Scale(t, 3.0f, 0.1f);
    Tweens::LocalRotateZ(t, -450.0f, 0.1f).SetEase(Ease::Linear);
    Frames(3);
    // Beyond 360 degrees the angle is tweened itself, not the shortest turn.
    EXPECT_NEAR(t->LocalRotation().ZDegrees(), -270.0f + 360.0f, 1e-3f);
    Frames(2);
    EXPECT_EQ(t->LocalPosition(), (Vector3{2, 0, 0}));
    EXPECT_EQ(t->LocalScale(), (Vector3{3, 3, 3}));
    // -450 degrees is one full turn and -90 more, and the angle read back from the rotation is
    // -90.
    EXPECT_NEAR(t->LocalRotation().ZDegrees(), -90.0f, 1e-3f);
    // Both tweens run at the same time on one transform. Each must change only its own axis, or
    // the one that runs later would undo the other's move.
    Tweens::MoveY(t, 5.0f, 0.1f);
    Tweens::MoveX(t, -1.0f, 0.1f);
    Frames(5);
    EXPECT_NEAR(t->Position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(t->Position().y, 5.0f, 1e-5f);
}

TEST_F(TweenTest, ColourAndAlphaTweensThroughASetter) {
    Color c{1, 0, 0, 1};
    auto get = [&] { return c; };
    auto set = [&](Color v) { c = v; };
    Tweens::To(get, set, Color{0, 0, 1, 1}, 0.1f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_EQ(c, (Color{0, 0, 1, 1}));
    // Fade changes only the alpha. It has to read the colour afresh at each step, or it would
    // write back the green it saw at the start and lose the 0.5 set below.
    Tweens::Fade(get, set, 0.0f, 0.1f).SetEase(Ease::Linear);
    Frames(1);
    c.g = 0.5f;  // another channel changed meanwhile is kept
    Frames(4);
    EXPECT_EQ(c, (Color{0, 0.5f, 1, 0}));
}

TEST_F(TweenTest, BadTimesGetAnErrorLineAndZero) {
    Box box;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 1.0f, -1.0f).SetDelay(std::nanf(""));
    EXPECT_TRUE(log_.HasError("Tween duration must be a number of at least 0, not -1; using 0"));
    EXPECT_TRUE(log_.HasError("Tween delay must be a number of at least 0, not nan; using 0"));
    // With both times replaced by 0, a single frame is enough to start the tween, write its end
    // value and kill it.
    Frames(1);
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_FALSE(h);
    EXPECT_FALSE(Tweens::Move(nullptr, {}, 1.0f));
    EXPECT_TRUE(log_.HasError("Tween of a transform that is none; nothing tweened"));
}

}  // namespace
}  // namespace tweentest

namespace tweentest {
namespace {
using namespace engine;
using Strings = std::vector<std::string>;

// Tweens advance after Update and the routines waiting a frame, and before LateUpdate, so LateUpdate
// (cameras following a tweened object) sees this frame's values.
struct Watcher : Component {
    BRIMFUL_COMPONENT(Watcher)
    void Update() override { seen->push_back("Update " + std::to_string(box->value)); }
    void LateUpdate() override { seen->push_back("LateUpdate " + std::to_string(box->value)); }
    // Both pointers must be set before the first frame, because Update and LateUpdate use them
    // unchecked. The test owns what they point to.
    Strings* seen = nullptr;
    Box* box = nullptr;
};

// Takes pointers because the routine stays suspended between frames, so the journal and the box
// must outlive it. It waits before its first entry and therefore writes nothing when it is
// started, only once in each later frame. The loop has no end of its own.
Routine WatchEachFrame(Strings* seen, Box* box) {
    for (;;) {
        co_await Wait::NextFrame();
        seen->push_back("routine " + std::to_string(box->value));
    }
}

TEST_F(TweenTest, TweensAdvanceBetweenTheRoutinesAndLateUpdate) {
    Box box;
    Watcher* w = GameObject::Create("watcher")->AddComponent<Watcher>();
    w->seen = &journal_;
    w->box = &box;
    w->StartCoroutine(WatchEachFrame(&journal_, &box));
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.04f).SetEase(Ease::Linear).OnUpdate(Note("tween"));
    Frames(2);
    // Two frames of four entries. Update and the routine see the value the previous frame left,
    // and LateUpdate sees the new one: 0.5 after the first of the two frames, 1 after the second.
    // std::to_string prints six decimals, hence the long numbers.
    EXPECT_EQ(journal_, (Strings{"Update 0.000000", "routine 0.000000", "tween", "LateUpdate 0.500000",
                                 "Update 0.500000", "routine 0.500000", "tween", "LateUpdate 1.000000"}));
}

TEST_F(TweenTest, CompletingBeforeTheDelayEndsRunsTheWholeTween) {
    Box box;
    box.value = 3.0f;
    TweenHandle h = Tweens::To(box.Get(), box.Set(), 7.0f, 0.5f)
                        .SetDelay(1.0f)
                        .SetLoops(2)
                        .OnStart(Note("start"))
                        .OnStepComplete(Note("step"))
                        .OnComplete(Note("complete"))
                        .OnKill(Note("kill"));
    Frames(2);
    EXPECT_EQ(box.sets, 0);
    // Two frames are 0.04 s of a 1 s delay, so nothing has started. Complete skips the remaining
    // delay and still runs the callbacks of a full play in order, with one step for each of the
    // two loops.
    h.Complete();
    EXPECT_EQ(box.value, 7.0f);
    EXPECT_EQ(journal_, (Strings{"start", "step", "step", "complete", "kill"}));
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace tweentest
