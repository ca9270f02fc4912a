#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/gameplay/FlowFixture.h"
#include "game/guide/MainTutorialController.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/items/MoveableItemContainer.h"
#include "game/items/PropTemplates.h"
#include "game/level/Global.h"
#include "game/store/SecurePrefs.h"

using namespace flowtest;
using brimful::MainTutorialController;
using brimful::SecurePrefs;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kPencilAndTorch = R"({"ink":10,"pencil":true,"torch":true})";
// Level 51's content: the object button DynamicItem_7 and the torch, with the drop position in guide
// step 1 and the torch's gesture path in step 3.
constexpr const char* kLevel51 = R"({"ink":10,"torch":true,"objectNames":["DynamicItem_7"],"guides":[
    {"type":1,"guideButtonType":5,"objectName":"DynamicItem_7"},
    {"type":4,"objectPosition":{"x":1.5,"y":1.0,"z":0},"objectName":"DynamicItem_7"},
    {"type":1,"guideButtonType":3},
    {"type":2,"guideButtonType":3,"guideGesturePath":[{"x":-1,"y":0,"z":0},{"x":1,"y":0,"z":0}]}]})";

MainTutorialController* Tutorial() {
    return MainTutorialController::Instance();
}
int64_t Stored() {
    return SecurePrefs::GetLong(brimful::Global::UserKeyMainTutorial);
}
engine::Image* Hand() {
    return Tutorial()->imageHand.Get();
}
bool HandShown() {
    return Hand()->gameObject()->ActiveInHierarchy();
}
bool Darkened() {
    engine::Image* dark = Tutorial()->imageDarkOverlay.Get();
    return Tutorial()->canvas->Enabled() && dark->gameObject()->ActiveInHierarchy();
}
Vector2 HandAt() {
    const Vector3 p = Hand()->transform()->Position();
    return {p.x, p.y};
}

class TutorialTest : public FlowTest {
protected:
    // Plays the records as level, after a player's store that holds stored as the last tutorial
    // started. The placeable object DynamicItem_7 is the box.
    void PlayAs(const std::vector<LevelRecord>& records, int64_t level, int64_t stored = 0) {
        if (stored) SecurePrefs::SetLong(brimful::Global::UserKeyMainTutorial, stored);
        session_ = std::make_unique<brimful::LevelSession>(brimful::LevelWriter::Encode(records), level);
        std::string error;
        ASSERT_TRUE(session_->Start(E(), error)) << error;
        engine::Resources::Register("Items/DynamicItem_7",
                                    [](engine::GameObject& root) { brimful::PropTemplates::BuildBox(root); });
        for (int i = 0; i < 100 && !brimful::LevelSession::ReadyForInput(); ++i)
            Frames(1);
        ASSERT_TRUE(brimful::LevelSession::ReadyForInput());
        ASSERT_NE(Tutorial(), nullptr);
    }
    engine::GameObject* TorchButton() const { return Hud()->buttonTools[1]->gameObject(); }
    // The drawing order of a lifted control's own canvas, or -1 when it has none.
    static int OwnOrder(engine::GameObject* go) {
        auto* c = go->GetComponent<engine::Canvas>();
        return c ? c->SortingOrder() : -1;
    }
};

TEST_F(TutorialTest, LevelOneFirstRunLiftsTheTorchHoldsTheInputThenSlidesTheHandUntilIceIsCut) {
    PlayAs({Metadata(kPencilAndTorch), Pipe()}, 1);
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(Tutorial()->IsTutorial());
    ASSERT_TRUE(Tutorial()->IsRunning());
    // The darkening, 70 % black, and the torch above it on its own canvas with a click receiver.
    EXPECT_TRUE(Darkened());
    EXPECT_EQ(Tutorial()->imageDarkOverlay->GetColor(), (engine::Color{0, 0, 0, 0.7f}));
    EXPECT_EQ(OwnOrder(TorchButton()), 102);
    EXPECT_NE(TorchButton()->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_LT(engine::Canvas::Of(Tutorial()->imageDarkOverlay->gameObject())->SortingOrder(), 102);
    // The bouncing hand at the torch.
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(Tutorial()->SequenceHand().IsPlaying());
    EXPECT_LT((HandAt() - Button("torch")).Magnitude(), 40.0f);

    // Everything but the torch is ignored: the level, the pencil button, the retry button.
    Drag({{1.5f, 1.0f, 0}, {2.5f, 1.0f, 0}});
    EXPECT_FALSE(Started());
    EXPECT_TRUE(Draw()->Lines().empty());
    ClickButton("retry");
    EXPECT_EQ(session_->ReloadRequests(), 0);
    EXPECT_TRUE(engine::EventSystem::IsPointerOverGameObject());
    ClickButton("torch");
    ASSERT_TRUE(Hud()->buttonTools[1]->IsEnable());

    // The torch is put back, the darkening goes, the input is the player's again.
    EXPECT_FALSE(Flow()->InputDisabled());
    EXPECT_FALSE(Darkened());
    EXPECT_EQ(TorchButton()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(Tutorial()->IsFocused(TorchButton()));
    // The slide from world (0, 2.5) to (0, 0.75): a 0.25 s fade in, 0.75 s of sliding, a 0.25 s fade
    // out and a 1 s pause.
    const Vector2 top = Screen({0, 2.5f, 0}), bottom = Screen({0, 0.75f, 0});
    EXPECT_NEAR(Tutorial()->SequenceHand().Duration(), 2.25f, 1e-4f);
    EXPECT_LT((HandAt() - top).Magnitude(), 1.0f);
    Seconds(0.6);
    EXPECT_EQ(Hand()->GetColor().a, 1.0f);
    EXPECT_LT(HandAt().y, top.y - 5.0f);
    EXPECT_GT(HandAt().y, bottom.y + 5.0f);
    Seconds(0.4);
    EXPECT_LT((HandAt() - bottom).Magnitude(), 2.0f);
    Seconds(0.5);
    EXPECT_NEAR(Hand()->GetColor().a, 0.0f, 1e-3f);
    Seconds(0.85);  // the next loop, from the top again
    EXPECT_LT((HandAt() - top).Magnitude(), 2.0f);
    EXPECT_TRUE(Tutorial()->IsRunning());
    // The hand takes no press: one right under it reaches the level.
    Click(HandAt());
    EXPECT_TRUE(Started());

    // The flow tells it that the torch cuts ice: the hand fades out over 0.25 s and the script ends.
    Tutorial()->CarvingIce();
    Frames(1);
    EXPECT_FALSE(Tutorial()->IsRunning());
    EXPECT_FALSE(Tutorial()->IsCarvingIce());
    EXPECT_TRUE(HandShown());
    Seconds(0.3);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Hand()->GetColor().a, 0.0f);
    EXPECT_TRUE(Tutorial()->IsTutorial());
}

struct StartCase {
    int64_t level;
    int64_t stored;
    bool runs;
    int64_t storedAfter;
};

TEST_F(TutorialTest, EachTutorialRunsOncePerInstallationAndOnlyOnItsLevel) {
    const StartCase cases[] = {
        {1, 0, true, 1},      // the first run of level 1
        {1, 1, false, 1},     // a second run, same store
        {51, 0, true, 51},    // level 51 first ...
        {1, 51, false, 51},   // ... and level 1 afterwards: 51 is not less than 1
        {51, 1, true, 51},    // level 51 after the torch tutorial
        {51, 51, false, 51},  // level 51 again
        {2, 0, false, 0},     // no tutorial elsewhere
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stored " + std::to_string(c.stored));
        Restart();
        PlayAs({Metadata(c.level == 51 ? kLevel51 : kPencilAndTorch), Pipe()}, c.level, c.stored);
        EXPECT_EQ(Tutorial()->IsTutorial(), c.runs);
        EXPECT_EQ(Tutorial()->IsRunning(), c.runs);
        EXPECT_EQ(Darkened(), c.runs);
        EXPECT_EQ(Flow()->InputDisabled(), c.runs);
        EXPECT_EQ(Stored(), c.storedAfter);
    }
}

TEST_F(TutorialTest, LevelOneWithoutATorchButtonSaysSoAndLeavesTheInputToThePlayer) {
    PlayAs({Metadata(R"({"ink":10,"pencil":true})"), Pipe()}, 1);
    EXPECT_TRUE(log_.Contains("cannot go on: the level offers no torch button"));
    EXPECT_FALSE(Tutorial()->IsRunning());
    EXPECT_FALSE(Flow()->InputDisabled());
    EXPECT_FALSE(Darkened());
    EXPECT_EQ(Stored(), 1);
    Drag({{1.5f, 1.0f, 0}, {2.5f, 1.0f, 0}});
    EXPECT_TRUE(Started());
}

TEST_F(TutorialTest, LevelFiftyOneRunsFromTheObjectButtonToTheDropAndTheTorchToItsEnd) {
    PlayAs({Metadata(kLevel51), Pipe()}, 51);
    EXPECT_EQ(Stored(), 51);
    engine::GameObject* objectButton = Hud()->GetButtonTool("DynamicItem_7")->gameObject();
    EXPECT_EQ(OwnOrder(objectButton), 102);
    EXPECT_TRUE(Darkened());
    EXPECT_TRUE(Flow()->InputDisabled());

    ClickButton("object:DynamicItem_7");
    EXPECT_FALSE(Darkened());
    EXPECT_FALSE(Flow()->InputDisabled());
    brimful::MoveableItemContainer* holder = Flow()->SpawnedContainer();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->isTutorial);
    // The drop marker at guide step 1's position, and the hand at the holder.
    engine::GameObject* marker = Tutorial()->Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(marker->transform()->Position(), (Vector3{1.5f, 1.0f, 0}));
    EXPECT_TRUE(marker->GetComponent<brimful::HintMoveableItemContainerHelper>()->isInitialize);
    EXPECT_LT((HandAt() - Screen(holder->transform()->Position())).Magnitude(), 15.0f);

    // Grabbed: the hand slides from the holder to the marker in 1 s.
    std::optional<Vector2> at = brimful::LevelSession::HolderWorldPosition("DynamicItem_7");
    ASSERT_TRUE(at.has_value());
    Down(Screen({at->x, at->y, 0}));
    MoveTo(Screen({at->x, at->y + 0.2f, 0}));
    ASSERT_TRUE(Tutorial()->IsRunning());
    EXPECT_NEAR(Tutorial()->SequenceHand().Duration(), 0.25f + 1.0f + 0.25f + 1.0f, 1e-4f);
    // Dropped on the marker: the object lands on it, and the torch is lifted next, at the next order.
    for (float f = 0.2f; f <= 1.0f; f += 0.2f)
        MoveTo(Screen({at->x + (1.5f - at->x) * f, at->y + (1.0f - at->y) * f, 0}));
    Up(Screen({1.5f, 1.0f, 0}));
    Frames(1);
    EXPECT_EQ(Flow()->SpawnedContainer(), nullptr);
    EXPECT_EQ(OwnOrder(TorchButton()), 103);
    EXPECT_TRUE(Darkened());
    EXPECT_EQ(Hand()->GetColor(), engine::Color::White());

    // The torch pressed: the marker goes, the hand follows guide step 3's path on the screen.
    const Vector2 pathStart = Screen({-1, 0, 0});
    ClickButton("torch");
    EXPECT_FALSE(Darkened());
    EXPECT_EQ(Tutorial()->Marker(), nullptr);
    const auto& path = brimful::Metadata::Instance()->data.guides[3].guideGesturePath;
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ((Vector2{path[0].x, path[0].y}), pathStart);
    EXPECT_TRUE(Tutorial()->SequenceGuideHand().IsPlaying());
    EXPECT_LT((HandAt() - pathStart).Magnitude(), 1.0f);

    Tutorial()->CarvingIce();
    Frames(1);
    EXPECT_FALSE(Tutorial()->IsRunning());
    EXPECT_FALSE(Tutorial()->IsCarvingIce());
    Seconds(0.3);
    EXPECT_FALSE(HandShown());
}

TEST_F(TutorialTest, FocusOrdersGrowAndTheDarkeningShowsWhileAnythingIsLifted) {
    PlayAs({Metadata(kPencilAndTorch), Pipe()}, 2);
    engine::GameObject* pencil = Hud()->buttonTools[0]->gameObject();
    engine::GameObject* torch = TorchButton();
    Tutorial()->canvas->SetEnabled(true);
    Tutorial()->Focus(pencil);
    Tutorial()->Focus(torch);
    EXPECT_EQ(OwnOrder(pencil), 102);
    EXPECT_EQ(OwnOrder(torch), 103);
    EXPECT_TRUE(Darkened());
    // Both lifted controls take clicks above the darkening.
    ClickButton("torch");
    EXPECT_TRUE(Hud()->buttonTools[1]->IsEnable());
    Tutorial()->Unfocus(pencil);
    EXPECT_TRUE(Darkened());
    Tutorial()->Unfocus(torch);
    EXPECT_FALSE(Darkened());
    Frames(1);
    EXPECT_EQ(pencil->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(torch->GetComponent<engine::GraphicRaycaster>(), nullptr);
    Tutorial()->Focus(torch);
    EXPECT_EQ(OwnOrder(torch), 104);
    // Focusing a lifted control again moves it to the next order.
    Tutorial()->Focus(torch);
    EXPECT_EQ(OwnOrder(torch), 105);
    Tutorial()->StopTutorial();
    EXPECT_TRUE(Tutorial()->IsFocused(torch));
}

TEST_F(TutorialTest, AGesturePathOfSevenHundredScreenUnitsTakesTheHandTwoSecondsPerLoop) {
    PlayAs({Metadata(kPencilAndTorch), Pipe()}, 2);
    Tutorial()->canvas->SetEnabled(true);
    Tutorial()->GuideHandGestureAnimation({{100, 300, 0}, {500, 300, 0}, {500, 600, 0}});
    EXPECT_NEAR(Tutorial()->SequenceGuideHand().Duration(), 0.25f + 2.0f + 0.25f + 1.0f, 1e-4f);
    EXPECT_LT((HandAt() - Vector2{100, 300}).Magnitude(), 0.5f);
    Seconds(0.25 + 1.0);  // half way: 350 units along
    EXPECT_LT((HandAt() - Vector2{450, 300}).Magnitude(), 8.0f);
    Seconds(1.0);
    EXPECT_LT((HandAt() - Vector2{500, 600}).Magnitude(), 8.0f);
    EXPECT_EQ(Hand()->transform()->LocalEulerAngles().z, 0.0f);
}

TEST_F(TutorialTest, StoppingResetsTheDarkeningAndTheHand) {
    PlayAs({Metadata(kPencilAndTorch), Pipe()}, 1);
    ASSERT_TRUE(Tutorial()->IsRunning());
    Tutorial()->imageDarkOverlay->SetColor({0, 0, 0, 0.2f});
    Tutorial()->StopTutorial();
    EXPECT_FALSE(Tutorial()->IsRunning());
    EXPECT_FALSE(Tutorial()->canvas->Enabled());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Hand()->GetColor(), engine::Color::White());
    EXPECT_EQ(Tutorial()->imageDarkOverlay->GetColor(), (engine::Color{0, 0, 0, 0.7f}));
    EXPECT_TRUE(Tutorial()->IsTutorial());
    // The lifted torch stays lifted: only the script and the pictures are reset.
    EXPECT_TRUE(Tutorial()->IsFocused(TorchButton()));
}

}  // namespace
