/*
 * Plays sequences of tweens and callbacks and checks what ran, on which frame and in which order.
 * A sequence is laid out first and then moved by Frames, at 0.02 s a frame, or finished at once by
 * Complete; callbacks write to journal_, which is compared with the expected order. Layout has to
 * come before the first frame, since a started sequence refuses further inserts. A tween inside a
 * sequence moves only with it, reads its start value when it is reached and ends when the sequence
 * is killed.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/core/Time.h"

namespace tweentest {
namespace {
using namespace engine;
using Strings = std::vector<std::string>;

class SequenceTest : public TweenTest {
protected:
    // A callback noting `what` with the frame it ran on.
    std::function<void()> NoteFrame(std::string what) {
        // The frame number is read when the callback runs, not when it is made. The callback holds
        // this, so it must not run after the fixture is gone.
        return [this, what] { journal_.push_back(what + " @" + std::to_string(Time::FrameCount())); };
    }
    // Linear easing makes the expected values plain fractions of the elapsed time.
    TweenHandle Linear(Box& box, float end, float duration) {
        return Tweens::To(box.Get(), box.Set(), end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, TweensAndCallbacksPlayAtTheirAbsoluteTimes) {
    Box a, b;
    SequenceHandle s = Tweens::Sequence();
    s.Insert(0.1f, Linear(a, 1.0f, 0.1f).OnStart(NoteFrame("a start")))
        .InsertCallback(0.05f, NoteFrame("cb 0.05"))
        .InsertCallback(0.2f, NoteFrame("cb 0.2"))
        .Insert(0.0f, Linear(b, 1.0f, 0.04f).OnComplete(NoteFrame("b complete")));
    s.OnComplete(NoteFrame("sequence complete"));
    // The latest end counts: a runs from 0.1 to 0.2, and the last callback sits at 0.2 too.
    EXPECT_NEAR(s.Duration(), 0.2f, 1e-6f);
    Frames(1);
    // Driven by the sequence only: one frame moves it once, not twice.
    EXPECT_NEAR(b.value, 0.5f, 1e-4f);
    Frames(4);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(a.value, 0.0f);
    Frames(1);
    EXPECT_NEAR(a.value, 0.2f, 1e-4f);
    Frames(4);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(journal_,
              (Strings{"b complete @2", "cb 0.05 @3", "a start @5", "cb 0.2 @10", "sequence complete @10"}));
    EXPECT_FALSE(s);
}

TEST_F(SequenceTest, CompleteRunsEveryCallbackInTimeOrder) {
    Box early, late;
    SequenceHandle s = Tweens::Sequence();
    // Placed out of time order on purpose.
    s.InsertCallback(0.9f, Note("cb 0.9"))
        .Insert(0.5f, Linear(late, 2.0f, 0.3f).OnStart(Note("late start")).OnComplete(Note("late complete")))
        .InsertCallback(0.3f, Note("cb 0.3"))
        .Insert(0.0f, Linear(early, 1.0f, 0.5f).OnComplete(Note("early complete")))
        .InsertCallback(0.6f, Note("cb 0.6"))
        .InsertCallback(0.0f, Note("cb 0"));
    s.OnComplete(Note("sequence complete"));
    // No frame has run yet, so the whole time line plays inside this one call, sorted by time and
    // not by insertion.
    s.Complete();
    EXPECT_EQ(journal_, (Strings{"cb 0", "cb 0.3", "early complete", "late start", "cb 0.6", "late complete",
                                 "cb 0.9", "sequence complete"}));
    EXPECT_EQ(early.value, 1.0f);
    EXPECT_EQ(late.value, 2.0f);
    EXPECT_FALSE(s);
}

TEST_F(SequenceTest, AtOneTimeEndingTweensThenCallbacksThenStartingTweens) {
    // A callback placed at a time sets up what a tween starting at that time reads as its start; a
    // tween ending there has finished before the callback runs. Frame by frame and in one jump alike.
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "complete at once" : "frame by frame");
        // The second pass expects the same entries, so the journal must start empty.
        journal_.clear();
        Box first, second;
        first.value = 1.0f;
        SequenceHandle s = Tweens::Sequence();
        s.InsertCallback(0.0f,
                         [&] {
                             journal_.push_back("cb 0");
                             first.value = 4.0f;
                         })
            .Insert(0.0f,
                    Linear(first, 8.0f, 0.1f).OnStart(Note("first start")).OnComplete(Note("first end")))
            .Insert(0.0f, Linear(second, 5.0f, 0.0f).OnComplete(Note("instant end")))
            .InsertCallback(0.1f,
                            [&] {
                                journal_.push_back("cb 0.1");
                                second.value = 2.0f;
                            })
            .Insert(0.1f, Linear(second, 6.0f, 0.1f).OnStart(Note("second start")));
        if (jump) {
            s.Complete();
        } else {
            Frames(1);
            // One frame is a fifth of 0.1 s, so the value is a fifth of the way from 4 to 8. Had
            // the tween read its start before the callback, it would be 1 + 7 * 0.2 = 2.4.
            EXPECT_NEAR(first.value, 4.8f, 1e-4f);  // started from what the callback set
            Frames(9);
        }
        // The tween without length ends at time 0 yet comes after the callback there, since it
        // also starts at that time.
        EXPECT_EQ(journal_,
                  (Strings{"cb 0", "first start", "instant end", "first end", "cb 0.1", "second start"}));
        EXPECT_EQ(first.value, 8.0f);
        EXPECT_EQ(second.value, 6.0f);
    }
}

TEST_F(SequenceTest, CompleteHalfWayRunsOnlyWhatIsLeft) {
    SequenceHandle s = Tweens::Sequence();
    s.InsertCallback(0.1f, Note("cb 0.1"))
        .InsertCallback(0.5f, Note("cb 0.5"))
        .InsertCallback(1.0f, Note("cb 1"));
    Frames(10);
    EXPECT_EQ(journal_, Strings{"cb 0.1"});
    s.Complete();
    EXPECT_EQ(journal_, (Strings{"cb 0.1", "cb 0.5", "cb 1"}));
}

TEST_F(SequenceTest, AppendJoinAndIntervalsLayTheTimeLineOut) {
    Box a, b, c;
    SequenceHandle s = Tweens::Sequence();
    // At first a starts at 0 and ends at 0.2, b starts with it, the interval ends at 0.5 and c
    // ends at 0.6. Prepending 0.5 moves everything later, which gives starts at 0.5, 0.5 and 1.0
    // and an end at 1.1.
    s.Append(Linear(a, 1.0f, 0.2f).OnStart(NoteFrame("a")))
        .Join(Linear(b, 1.0f, 0.1f).OnStart(NoteFrame("b")))
        .AppendInterval(0.3f)
        .Append(Linear(c, 1.0f, 0.1f).OnStart(NoteFrame("c")))
        .PrependInterval(0.5f)
        .AppendCallback(NoteFrame("end"));
    EXPECT_NEAR(s.Duration(), 1.1f, 1e-6f);
    Frames(60);
    // 0.5 s is frame 25, 1.0 s frame 50 and 1.1 s frame 55 at 0.02 s a frame.
    EXPECT_EQ(journal_, (Strings{"a @25", "b @25", "c @50", "end @55"}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunCallbacksEveryCycle) {
    Box box;
    int atStart = 0, atMiddle = 0, steps = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Insert(0.0f, Linear(box, 1.0f, 0.1f))
        .InsertCallback(0.0f, [&] { ++atStart; })
        .InsertCallback(0.05f, [&] { ++atMiddle; });
    s.SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete(Note("complete"));
    Frames(5);
    // At the exact end of a cycle the end value stays for that frame; the rewind shows on the next
    // one.
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_EQ(atMiddle, 1);
    Frames(1);
    EXPECT_NEAR(box.value, 0.2f, 1e-4f);
    EXPECT_EQ(atStart, 2);
    Frames(9);
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atMiddle, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(journal_, Strings{"complete"});
    EXPECT_EQ(box.value, 1.0f);
}

TEST_F(SequenceTest, EndlessSequenceKeepsLooping) {
    int ticks = 0;
    SequenceHandle s = Tweens::Sequence();
    s.AppendInterval(0.1f).AppendCallback([&] { ++ticks; });
    s.SetLoops(-1);
    Frames(100);
    // 100 frames are 2 s, or 20 cycles of 0.1 s.
    EXPECT_EQ(ticks, 20);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, LaterTweensWinAndARestartGoesBackToTheEarliestStart) {
    Box box;
    SequenceHandle s = Tweens::Sequence();
    // The second tween reads its start (1) when it is reached.
    s.Insert(0.0f, Linear(box, 1.0f, 0.1f)).Insert(0.1f, Linear(box, 3.0f, 0.1f));
    s.SetLoops(2);
    Frames(7);
    // 0.14 s is 0.4 of the way through the second tween: 1 + 2 * 0.4 = 1.8.
    EXPECT_NEAR(box.value, 1.8f, 1e-4f);
    Frames(3);
    EXPECT_EQ(box.value, 3.0f);
    Frames(1);
    // The new cycle starts from 0, the value before the first tween, not from the 3 just reached.
    EXPECT_NEAR(box.value, 0.2f, 1e-4f);
    Frames(9);
    EXPECT_EQ(box.value, 3.0f);
}

TEST_F(SequenceTest, KeptAliveSequenceRestartsFromItsStart) {
    Box box;
    int calls = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(Linear(box, 1.0f, 0.1f)).AppendCallback([&] { ++calls; });
    // Without this the handle would be dead after completing, and Restart would have nothing to
    // act on.
    s.SetAutoKill(false);
    Frames(5);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(calls, 1);
    s.Restart();
    EXPECT_EQ(box.value, 0.0f);
    Frames(5);
    EXPECT_EQ(box.value, 1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, KillingTheSequenceKillsWhatItHolds) {
    Box box;
    TweenHandle inner = Linear(box, 1.0f, 1.0f).OnKill(Note("inner kill")).OnComplete(Note("inner complete"));
    SequenceHandle s = Tweens::Sequence();
    s.Append(inner).OnKill(Note("sequence kill"));
    Frames(2);
    s.Kill();
    EXPECT_FALSE(s);
    EXPECT_FALSE(inner);
    // The nested tween goes without its own kill callback, so the journal holds one entry.
    EXPECT_EQ(journal_, Strings{"sequence kill"});
    float held = box.value;
    Frames(5);
    EXPECT_EQ(box.value, held);
}

TEST_F(SequenceTest, ACallbackKillingItsSequenceStopsTheRest) {
    SequenceHandle s = Tweens::Sequence();
    s.InsertCallback(0.1f, [&] { s.Kill(); }).InsertCallback(0.2f, Note("too late"));
    // Complete must notice after a callback that the sequence is gone, or the one at 0.2 would
    // still run.
    s.Complete();
    EXPECT_FALSE(s);
    EXPECT_TRUE(journal_.empty());
}

TEST_F(SequenceTest, NestedTweensAreDrivenOnlyByTheirSequence) {
    Box box;
    TweenHandle inner = Linear(box, 1.0f, 0.1f);
    SequenceHandle s = Tweens::Sequence();
    s.Append(inner);
    inner.Complete();
    EXPECT_TRUE(log_.Has(Log::Level::Warning,
                         "A tween inside a sequence is driven by the sequence; Complete ignored"));
    // The ignored Complete must not have written to the box.
    EXPECT_EQ(box.sets, 0);
    Frames(1);
    s.Append(Linear(box, 2.0f, 0.1f));
    EXPECT_TRUE(log_.HasError("Sequence insert refused: the sequence has already started or was killed"));
    EXPECT_EQ(s.GetSequence()->TweenCount(), 1);
    SequenceHandle other = Tweens::Sequence();
    other.Append(inner);
    EXPECT_TRUE(log_.HasError("Sequence insert refused: the tween is already inside a sequence"));
    other.Insert(-1.0f, Linear(box, 2.0f, 0.1f));
    EXPECT_TRUE(log_.HasError("Sequence insert time must be a number of at least 0, not -1; ignored"));
}

TEST_F(SequenceTest, SequencesNestAndPlayOnUnscaledTime) {
    Time::SetTimeScale(0.0f);
    SequenceHandle inner = Tweens::Sequence();
    inner.InsertCallback(0.1f, NoteFrame("inner 0.1"));
    SequenceHandle outer = Tweens::Sequence();
    outer.Insert(0.2f, inner).AppendCallback(NoteFrame("outer end"));
    outer.SetUnscaledTime();
    Frames(20);
    // The inner callback sits at 0.2 + 0.1 = 0.3 s, frame 15, and so does the outer end, as the
    // inner sequence is 0.1 s long. With the time scale at 0, scaled time would stand still.
    EXPECT_EQ(journal_, (Strings{"inner 0.1 @15", "outer end @15"}));
}

TEST_F(SequenceTest, DelayedCallRunsOnceAfterItsDelay) {
    TweenHandle h = Tweens::DelayedCall(0.1f, NoteFrame("call"));
    // Twice the delay, so a second call would show up.
    Frames(10);
    EXPECT_EQ(journal_, Strings{"call @5"});
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace tweentest
