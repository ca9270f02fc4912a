#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

class InputTest : public enginetest::EngineTest {
protected:
    // "D", "H", "U" for down, held, up of the primary button this frame; "-" when none.
    static std::string ButtonState() {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += 'D';
        if (Input::GetMouseButton(0)) s += 'H';
        if (Input::GetMouseButtonUp(0)) s += 'U';
        return s.empty() ? "-" : s;
    }
    // The button state of each of n frames.
    std::vector<std::string> Run(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(ButtonState());
        }
        return out;
    }
};

using States = std::vector<std::string>;

TEST_F(InputTest, PressHeldAcrossFramesThenRelease) {
    Input::FeedMouseButton(0, true, {10, 20});
    EXPECT_EQ(Run(3), (States{"DH", "H", "H"}));
    Input::FeedMouseButton(0, false, {12, 22});
    EXPECT_EQ(Run(2), (States{"U", "-"}));
    EXPECT_EQ(Input::MousePosition(), Vector2(12, 22));
}

TEST_F(InputTest, PressAndReleaseInOneFrameLastTwoFrames) {
    // A tap shorter than a frame: the press gets a whole frame, the release the next one.
    Input::FeedMouseButton(0, true, {5, 5});
    Input::FeedMouseButton(0, false, {5, 5});
    EXPECT_EQ(Run(3), (States{"DH", "U", "-"}));
}

TEST_F(InputTest, TwoTapsInOneFrameAreNotLost) {
    Input::FeedMouseButton(0, true, {});
    Input::FeedMouseButton(0, false, {});
    Input::FeedMouseButton(0, true, {});
    Input::FeedMouseButton(0, false, {});
    // The second press may share a frame with the first release (up, then down again).
    EXPECT_EQ(Run(4), (States{"DH", "DHU", "U", "-"}));
}

TEST_F(InputTest, RepeatedPressesAndStrayReleasesChangeNothing) {
    Input::FeedMouseButton(0, false, {});
    EXPECT_EQ(Run(1), (States{"-"}));
    Input::FeedMouseButton(0, true, {});
    Input::FeedMouseButton(0, true, {});
    EXPECT_EQ(Run(2), (States{"DH", "H"}));
}

TEST_F(InputTest, StateIsLatchedForTheWholeFrame) {
    Frames(1);
    // Events arriving during a frame show from the next frame on.
    Input::FeedMouseButton(0, true, {7, 8});
    EXPECT_EQ(ButtonState(), "-");
    EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
    EXPECT_EQ(Input::TouchCount(), 0);
    Frames(1);
    EXPECT_EQ(ButtonState(), "DH");
    EXPECT_EQ(Input::MousePosition(), Vector2(7, 8));
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, KeysAndOtherButtonsAreSeparate) {
    Input::FeedKey(KeyCode::B, true);
    Input::FeedKey(KeyCode::B, true);  // key repeat
    Input::FeedMouseButton(1, true, {});
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::FeedKey(KeyCode::B, false);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::B));
    // Out-of-range buttons and keys read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    Input::FeedMouseButton(0, true, {});
    Input::FeedKey(KeyCode::F11, true);
    Frames(1);
    Input::FeedReleaseAll();
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F11));
    EXPECT_FALSE(Input::GetKey(KeyCode::F11));
}

TEST(InputWithoutEngine, AnswersNothingPressed) {
    Input::FeedMouseButton(0, true, {1, 1});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
}

}  // namespace
