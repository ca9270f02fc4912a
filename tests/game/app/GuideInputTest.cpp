/*
 * Feeds level metadata, as JSON text, to GuideInput::FromMetadata and checks the timed clicks and
 * drags that come out. Guide steps are taken in order, and the selected tool carries over from one
 * to the next: a drawing step puts a click on its tool's button first when that tool is not
 * selected. An action starts after the frames the one before keeps the pointer, plus
 * GuideInput::Gap. The good cases go through Convert; the refused ones call FromMetadata
 * themselves to see the error and the output list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GuideInput.h"

using brimful::GuideInput;
using brimful::InputScript;

namespace {

// Seconds a frame. Expected times are built from it: a two-frame click takes 0.04 s, a three-frame
// drag 0.06 s.
constexpr double kFrame = 0.02;

std::vector<InputScript::Action> Convert(const std::string& data) {
    std::vector<InputScript::Action> actions;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return. After a failure the test goes on with whatever is in the list, so callers check its
    // size before indexing.
    EXPECT_TRUE(GuideInput::FromMetadata(data, kFrame, actions, error)) << error;
    return actions;
}

void ExpectPoints(const std::vector<engine::Vector2>& got, const std::vector<engine::Vector2>& want) {
    // Equal sizes are needed before the loop indexes both lists. A mismatch leaves this helper,
    // not the test that called it.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "point " << i;
    }
}

TEST(GuideInputTest, ButtonStepsClickTheirToolsButtons) {
    auto a = Convert(R"({"ink":5,"guides":[{"type":1,"guideButtonType":1},{"type":1,"guideButtonType":2},
        {"type":1,"guideButtonType":3},{"type":1,"guideButtonType":4},
        {"type":1,"guideButtonType":5,"objectName":"Ball"},{"type":0}]})");
    std::vector<std::string> buttons;
    for (const auto& action : a)
        buttons.push_back(action.button);
    // The five numbers map to these names in order, and the object's button carries the objectName
    // after a colon. The sixth step, type 0, adds no action.
    EXPECT_EQ(buttons, (std::vector<std::string>{"pencil", "blob", "torch", "shovel", "object:Ball"}));
    // Each click (two frames) is followed by the gap.
    EXPECT_DOUBLE_EQ(a[0].at, GuideInput::FirstAt);
    EXPECT_NEAR(a[1].at - a[0].at, 2 * kFrame + GuideInput::Gap, 1e-9);
}

TEST(GuideInputTest, ALineStepDrawsTheHintTurnedAndPlacedInTheWorld) {
    // The hint's frame at (2, 3) turned a quarter to the left: its x axis points up the world's y.
    auto a = Convert(R"({"guides":[{"type":3,"guideHint":{"position":{"x":2,"y":3,"z":0},"rotation":90,
        "points":[{"x":0,"y":0},{"x":1,"y":0},{"x":1,"y":2}]}}]})");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].button, "pencil");
    EXPECT_FALSE(a[1].IsClick());
    // A quarter turn to the left takes (x, y) to (-y, x), then the position is added: (1, 2)
    // becomes (-2, 1), and with (2, 3) that is (0, 4).
    ExpectPoints(a[1].drag, {{2, 3}, {2, 4}, {0, 4}});
    EXPECT_NEAR(a[1].at - a[0].at, 2 * kFrame + GuideInput::Gap, 1e-9);
}

TEST(GuideInputTest, ThePencilIsClickedOnlyWhenItIsNotSelected) {
    // Placed at the origin and not turned, so the drag equals the hint's points. The position has
    // no z here and is still accepted.
    const std::string line =
        R"({"type":3,"guideHint":{"position":{"x":0,"y":0},"rotation":0,"points":[{"x":0,"y":0},{"x":1,"y":1}]}})";
    // A Button step for the pencil, then two lines: one click. A blob click between them: a second one.
    auto a = Convert(R"({"guides":[{"type":1,"guideButtonType":1},)" + line + "," + line + "]}");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].button, "pencil");
    EXPECT_FALSE(a[1].IsClick());
    EXPECT_FALSE(a[2].IsClick());
    // A drag of two points keeps the pointer three frames.
    EXPECT_NEAR(a[2].at - a[1].at, 3 * kFrame + GuideInput::Gap, 1e-9);
    auto b = Convert(R"({"guides":[)" + line + R"(,{"type":1,"guideButtonType":2},)" + line + "]}");
    // Pencil, line, blob, pencil, line: the blob click takes the selection away, so the second
    // line has to click the pencil again.
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].button, "pencil");
    EXPECT_EQ(b[2].button, "blob");
    EXPECT_EQ(b[3].button, "pencil");
}

TEST(GuideInputTest, AnObjectStepDragsFromItsHolderToItsPlace) {
    auto a = Convert(R"({"guides":[{"type":1,"guideButtonType":5,"objectName":"Ball"},
        {"type":4,"objectName":"Ball","objectPosition":{"x":1.5,"y":-2,"z":0}},
        {"type":4,"objectName":"Ball","objectPosition":{"x":0,"y":0,"z":0}}]})");
    // The step after a Button step for the object needs no click; once placed the button is given up.
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].button, "object:Ball");
    EXPECT_EQ(a[1].fromHolder, "Ball");
    // The drag lists just the target. Its start is not known at conversion, so fromHolder names
    // the object whose holder supplies that point when the action is played.
    ExpectPoints(a[1].drag, {{1.5f, -2}});
    EXPECT_EQ(a[2].button, "object:Ball");
    EXPECT_EQ(a[3].fromHolder, "Ball");
    // The holder adds a point to the drag: down, the target, up.
    EXPECT_NEAR(a[2].at - a[1].at, 3 * kFrame + GuideInput::Gap, 1e-9);
}

TEST(GuideInputTest, AGestureHoldsItsToolAlongThePath) {
    auto a = Convert(R"({"guides":[{"type":2,"guideButtonType":4,"gestureWorldPivot":{"x":0,"y":0,"z":0},
        "guideGesturePath":[{"x":0,"y":0,"z":0},{"x":3,"y":0,"z":0},{"x":3,"y":4,"z":0}]},
        {"type":2,"guideButtonType":4,"guideGesturePath":[{"x":1,"y":1,"z":0}]}]})");
    // One click serves both gestures, as the shovel stays selected after the first. The second
    // shows that a pivot may be left out and that a path of one point is enough.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].button, "shovel");
    ExpectPoints(a[1].drag, {{0, 0}, {3, 0}, {3, 4}});
    ExpectPoints(a[2].drag, {{1, 1}});
}

TEST(GuideInputTest, NoGuideIsNoInputAndBadDataIsRefusedNamingTheStep) {
    // Convert also expects success here: metadata without guides converts to an empty list and is
    // no error.
    EXPECT_TRUE(Convert(R"({"ink":5})").empty());
    EXPECT_TRUE(Convert(R"({"ink":5,"guides":[]})").empty());
    struct Case {
        const char* data;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"{", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"guides":3})", "\"guides\" is not a list"},
        {R"({"guides":[{"type":1,"guideButtonType":1},5]})", "guide step 2: not a JSON object"},
        {R"({"guides":[{"type":9}]})", "guide step 1: \"type\""},
        {R"({"guides":[{"type":1,"guideButtonType":0}]})",
         "guide step 1: no tool button for guideButtonType 0"},
        {R"({"guides":[{"type":1,"guideButtonType":5}]})", "without an objectName"},
        {R"({"guides":[{"type":3}]})", "guide step 1: a line step needs a \"guideHint\""},
        {R"({"guides":[{"type":3,"guideHint":{"points":[]}}]})", "the hint has no points"},
        {R"({"guides":[{"type":3,"guideHint":{"points":[{"x":"a"}]}}]})", "hint point 1 is not a point"},
        {R"({"guides":[{"type":4,"objectPosition":{"x":0,"y":0}}]})", "needs an \"objectName\""},
        {R"({"guides":[{"type":2,"guideButtonType":3,"guideGesturePath":[]}]})", "guideGesturePath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Starts with one action, so that the size check at the end shows a refused conversion
        // neither clears the caller's list nor adds to it.
        std::vector<InputScript::Action> actions(1);
        std::string error;
        EXPECT_FALSE(GuideInput::FromMetadata(c.data, kFrame, actions, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(actions.size(), 1u);
    }
}

}  // namespace
