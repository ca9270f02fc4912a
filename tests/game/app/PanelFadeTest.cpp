/*
 * Drives the full-screen fade overlay through its singleton, frame by frame, and checks its alpha,
 * its covering state and which completion actions run. Note builds an action that appends a label
 * to calls, so that vector shows whether an action ran and in what order. The overlay starts
 * opaque, so tests that need a hidden screen first call Hide(nullptr) and run 20 frames, more than
 * the 15 a full fade takes.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/services/PanelFade.h"

using brimful::PanelFade;

namespace {

// Frames of 1/60 s: a full fade (0.25 s at 4 alpha units per second) takes 15 frames.
class PanelFadeTest : public enginetest::EngineTest {
protected:
    PanelFadeTest() : enginetest::EngineTest(1.0 / 60.0) {}
    PanelFade* Fade() { return PanelFade::Instance(); }
    std::vector<std::string> calls;
    // The label is captured by value because the action can run many frames after this call
    // returns.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(PanelFadeTest, ComesAliveOpaqueSoTheFirstHideRevealsTheScreen) {
    EXPECT_TRUE(Fade()->IsCovering());
    EXPECT_EQ(Fade()->Alpha(), 1.0f);
    Fade()->Hide(Note("hidden"));
    // Ten frames take off about 10 * 4 / 60 = 0.67 of the alpha, so the action must still wait;
    // ten more pass the 15-frame mark and alpha must end at exactly 0.
    Frames(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(Fade()->Alpha(), 0.0f);
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(Fade()->Alpha(), 0.0f);
    EXPECT_FALSE(Fade()->IsCovering());
}

TEST_F(PanelFadeTest, ShowFromHiddenCoversInAQuarterSecondOfRealTimeThenRunsTheAction) {
    Fade()->Hide(nullptr);
    Frames(20);
    // On a covered screen Show runs its action at once, so the timing below needs a hidden overlay
    // to start from.
    ASSERT_FALSE(Fade()->IsCovering());
    // Real time: a paused game fades all the same.
    engine::Time::SetTimeScale(0.0f);
    Fade()->Show(Note("covered"));
    EXPECT_TRUE(Fade()->IsCovering());
    Frames(13);
    EXPECT_TRUE(calls.empty());
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"covered"}));
    EXPECT_EQ(Fade()->Alpha(), 1.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PanelFadeTest, HideWhileHiddenNeverRunsItsAction) {
    Fade()->Hide(nullptr);
    Frames(20);
    Fade()->Hide(Note("second hide"));
    Frames(30);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PanelFadeTest, ASecondShowDuringAFadeInDropsItsAction) {
    Fade()->Hide(nullptr);
    Frames(20);
    Fade()->Show(Note("first"));
    Frames(5);
    Fade()->Show(Note("second"));
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(PanelFadeTest, HideStopsARunningFadeInAndShowStopsARunningFadeOut) {
    Fade()->Hide(nullptr);
    Frames(20);
    Fade()->Show(Note("shown"));
    Frames(5);
    Fade()->Hide(Note("hidden"));
    // The fade-out starts from opaque (and has taken its first step).
    EXPECT_GT(Fade()->Alpha(), 0.9f);
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));

    calls.clear();
    Fade()->Show(nullptr);
    Frames(30);
    Fade()->Hide(Note("hidden"));
    Frames(5);
    Fade()->Show(Note("shown"));
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(Fade()->IsCovering());
}

TEST_F(PanelFadeTest, TheOverlayCatchesThePointerOnlyWhileCovering) {
    Fade()->Hide(nullptr);
    Frames(20);
    Fade()->Show(nullptr);
    EXPECT_TRUE(Fade()->GetCanvas()->gameObject()->GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
    Frames(20);
    Fade()->Hide(nullptr);
    EXPECT_FALSE(Fade()->GetCanvas()->gameObject()->GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
}

TEST_F(PanelFadeTest, ADelayInFramesWaitsBeforeTheFadeBegins) {
    Fade()->Hide(nullptr, 10);
    Frames(9);
    EXPECT_EQ(Fade()->Alpha(), 1.0f);
    // Ten frames of delay and 15 of fading make about 25; 29 have run by the end of this call.
    Frames(20);
    EXPECT_FALSE(Fade()->IsCovering());
}

TEST_F(PanelFadeTest, AnActionMayStartTheNextFade) {
    Fade()->Hide(nullptr);
    Frames(20);
    Fade()->Show([this] { Fade()->Hide(Note("hidden again")); });
    // Two fades run back to back here, about 30 frames together.
    Frames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden again"}));
}

TEST_F(PanelFadeTest, AShowOnACoveredScreenRunsAtOnceAndAFadeItStartsCanStillBeStopped) {
    // Covered and opaque: nothing to fade, so the action runs at once; it starts a fade-out.
    Fade()->Show([this] { Fade()->Hide(Note("hidden")); });
    // No frame has run since Show, so the fade-out can only have been started inside that call.
    EXPECT_TRUE(Fade()->IsFadingOut());
    Frames(3);
    // That fade-out is the one a new Show stops.
    Fade()->Show(Note("shown"));
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"shown"}));
}

}  // namespace
