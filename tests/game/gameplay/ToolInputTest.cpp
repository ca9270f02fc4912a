#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/MoveableItemContainer.h"
#include "game/ui/ButtonTool.h"

using namespace flowtest;
using brimful::ToolType;

namespace {

constexpr const char* kPencilAndTorch = R"({"ink":10,"pencil":true,"torch":true})";
constexpr const char* kTwoObjects =
    R"({"ink":10,"pencil":true,"objectNames":["DynamicItem_2","DynamicItem_1"]})";

// Open space in the middle of the level, clear of the glass, the shelf and the HUD.
const engine::Vector3 kFree{1.5f, 1.0f, 0};

TEST_F(FlowTest, APressOnAHudButtonNeitherStartsTheGameNorReachesTheTool) {
    for (const char* selected : {"pencil", "torch"}) {
        SCOPED_TRACE(selected);
        Restart();
        Play({Metadata(kPencilAndTorch), Pipe()});
        PassTorchTutorial();
        ClickButton(selected);
        ASSERT_EQ(Flow()->CurrentTool()->toolType,
                  std::string(selected) == "pencil" ? ToolType::Pencil : ToolType::Torch);
        // A press on the retry button (no retry: it is a click only when released on it) held there
        // for a few frames, then taken off the HUD and released on the level.
        const engine::Vector2 retry = Button("retry");
        Down(retry);
        EXPECT_FALSE(Started());
        EXPECT_TRUE(Hud()->ListButtonTools()[0]->button->Interactable()) << "the press reached the tool";
        MoveTo(retry);
        MoveTo(Screen(kFree));
        MoveTo(Screen(kFree + engine::Vector3{0.5f, 0, 0}));
        Up(Screen(kFree + engine::Vector3{0.5f, 0, 0}));
        EXPECT_FALSE(Started());
        EXPECT_FALSE(PipesOpen());
        EXPECT_TRUE(Draw()->Lines().empty());
        EXPECT_EQ(session_->ReloadRequests(), 0);
        // The same press and release on the level starts it.
        Click(Screen(kFree));
        EXPECT_TRUE(Started());
    }
}

TEST_F(FlowTest, TheTorchAndTheShovelStartTheGameAndOpenThePipesWithNothingToCut) {
    for (const char* tool : {"torch", "shovel"}) {
        SCOPED_TRACE(tool);
        Restart();
        Play({Metadata(std::string(R"({"ink":10,")") + tool + R"(":true})"), Pipe()});
        if (std::string(tool) == "torch") PassTorchTutorial();
        ASSERT_NE(Flow()->CurrentTool(), nullptr);
        Down(Screen(kFree));
        EXPECT_TRUE(Started());
        EXPECT_FALSE(PipesOpen());
        MoveTo(Screen(kFree + engine::Vector3{0.3f, 0, 0}));
        Up(Screen(kFree + engine::Vector3{0.3f, 0, 0}));
        EXPECT_TRUE(Started());
        EXPECT_TRUE(PipesOpen());
    }
}

TEST_F(FlowTest, WithNoToolSelectedAPressStartsTheGameAndDoesNothingElse) {
    // Only an object button, which is not selected by the HUD.
    Play({Metadata(R"({"ink":10,"objectNames":["DynamicItem_2"]})"), Pipe()});
    ASSERT_EQ(Flow()->CurrentTool(), nullptr);
    Drag({kFree, kFree + engine::Vector3{1, 0, 0}, kFree + engine::Vector3{1, 1, 0}});
    EXPECT_TRUE(Started());
    EXPECT_FALSE(PipesOpen());
    EXPECT_TRUE(Draw()->Lines().empty());
    EXPECT_EQ(Flow()->SpawnedContainer(), nullptr);
}

TEST_F(FlowTest, ThePipesOpenWithTheFirstFinishedLineOnly) {
    std::vector<LevelRecord> level = GlassOnShelf();
    level.push_back(Pipe());
    level.push_back(Metadata(kPencilAndTorch));
    Play(level);
    PassTorchTutorial();
    // A tap on the shelf starts no line: the game starts, the water waits.
    Click(Screen({2.5f, -3.25f, 0}));
    EXPECT_TRUE(Started());
    EXPECT_FALSE(PipesOpen());
    EXPECT_TRUE(Draw()->Lines().empty());
    // Pressed and drawn, not yet released: still closed.
    Down(Screen(kFree));
    MoveTo(Screen(kFree + engine::Vector3{0.5f, 0, 0}));
    MoveTo(Screen(kFree + engine::Vector3{1.0f, 0, 0}));
    EXPECT_FALSE(PipesOpen());
    ASSERT_NE(Draw()->CurrentLine(), nullptr);
    Up(Screen(kFree + engine::Vector3{1.0f, 0, 0}));
    EXPECT_TRUE(PipesOpen());
    EXPECT_EQ(Draw()->Lines().size(), 1u);
}

TEST_F(FlowTest, ThePipesOpenWhenAnObjectIsPlacedNotWhenItIsPicked) {
    Play({Metadata(kTwoObjects), Pipe()});
    ClickButton("object:DynamicItem_2");
    std::optional<engine::Vector2> holder = brimful::LevelSession::HolderWorldPosition("DynamicItem_2");
    ASSERT_TRUE(holder.has_value());
    Down(Screen({holder->x, holder->y, 0}));
    ASSERT_NE(Flow()->SelectedMoveable(), nullptr);
    MoveTo(Screen(kFree));
    MoveTo(Screen(kFree + engine::Vector3{0, 0.5f, 0}));
    EXPECT_FALSE(PipesOpen());
    Up(Screen(kFree + engine::Vector3{0, 0.5f, 0}));
    EXPECT_TRUE(PipesOpen());
    EXPECT_EQ(Flow()->SelectedMoveable(), nullptr);
    // The object can be placed once: its button is given up, and clicking it puts no new holder out.
    brimful::ButtonTool* button = Hud()->GetButtonTool("DynamicItem_2");
    EXPECT_FALSE(button->button->Interactable());
    Frames(1);
    EXPECT_EQ(Flow()->SpawnedContainer(), nullptr);
    ClickButton("object:DynamicItem_2");
    Frames(1);
    EXPECT_EQ(Flow()->SpawnedContainer(), nullptr);
    EXPECT_TRUE(E().FindObjectsOfType<brimful::MoveableItemContainer>().empty());
}

TEST_F(FlowTest, OneHolderIsOutAtATime) {
    Play({Metadata(kTwoObjects)});
    auto holders = [this] { return E().FindObjectsOfType<brimful::MoveableItemContainer>(); };
    ClickButton("object:DynamicItem_2");
    brimful::MoveableItemContainer* first = Flow()->SpawnedContainer();
    ASSERT_NE(first, nullptr);
    ClickButton("object:DynamicItem_2");
    Frames(1);
    EXPECT_EQ(Flow()->SpawnedContainer(), first);
    EXPECT_EQ(holders().size(), 1u);
    // Another object while the first is unplaced: the first holder goes.
    engine::Handle<brimful::MoveableItemContainer> firstHandle(first);
    ClickButton("object:DynamicItem_1");
    Frames(1);
    EXPECT_FALSE(firstHandle);
    ASSERT_EQ(holders().size(), 1u);
    EXPECT_EQ(holders()[0], Flow()->SpawnedContainer());
    EXPECT_EQ(Flow()->ObjectName(), "DynamicItem_1");
}

TEST_F(FlowTest, LosingFocusFinishesTheLineBeingDrawn) {
    Play({Metadata(kPencilAndTorch), Pipe()});
    PassTorchTutorial();
    Down(Screen(kFree));
    MoveTo(Screen(kFree + engine::Vector3{0.5f, 0, 0}));
    MoveTo(Screen(kFree + engine::Vector3{1.0f, 0.2f, 0}));
    brimful::Line* line = Draw()->CurrentLine();
    ASSERT_NE(line, nullptr);
    const float y = line->transform()->Position().y;
    E().BroadcastFocus(false);
    engine::Input::FeedReleaseAll();
    EXPECT_EQ(Draw()->CurrentLine(), nullptr);
    EXPECT_FALSE(Draw()->IsDrawing());
    Seconds(0.5);
    // A free body now: it falls.
    ASSERT_EQ(Draw()->Lines().size(), 1u);
    EXPECT_LT(Draw()->Lines()[0]->transform()->Position().y, y - 0.1f);
    EXPECT_TRUE(Hud()->ListButtonTools()[0]->button->Interactable());
    EXPECT_TRUE(PipesOpen());
}

}  // namespace
