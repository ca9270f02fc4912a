// The main tutorials as a player reaches them through the chapter: level 1 on a first run, level 51 once
// the chapter is that long.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/app/ShellTestFixture.h"
#include "game/guide/MainTutorialController.h"
#include "game/items/PropTemplates.h"
#include "game/level/Level.h"
#include "game/level/LevelRecord.h"
#include "game/store/SecurePrefs.h"

using namespace brimful;

namespace {

// Level 51's content: the object button "DynamicItem_7" and the torch, the drop position in guide step 1
// and the torch's gesture path in step 3.
LevelRecord Level51Metadata() {
    return {"Metadata",
            "metadata",
            {},
            engine::Quaternion::Identity(),
            {1, 1, 1},
            {{"Brimful.Metadata",
              R"({"ink":10,"torch":true,"objectNames":["DynamicItem_7"],"guides":[
                  {"type":1,"guideButtonType":5,"objectName":"DynamicItem_7"},
                  {"type":4,"objectPosition":{"x":1.5,"y":1.0,"z":0},"objectName":"DynamicItem_7"},
                  {"type":1,"guideButtonType":3},
                  {"type":2,"guideButtonType":3,"guideGesturePath":[{"x":-1,"y":0,"z":0},{"x":1,"y":0,"z":0}]}]})"}}};
}

class MainTutorialChapterTest : public shelltest::ShellTest {
protected:
    MainTutorialChapterTest() {
        // A chapter of 51 levels, the last one level 51's content.
        chapter_.levelCount = 51;
        for (int i = 11; i <= 50; ++i)
            WriteLevel(i, {});
        WriteLevel(51, {Level51Metadata()});
    }
    // Until the shipped levels have one, the object the tutorial lifts is a box.
    void RegisterTemplates() override {
        engine::Resources::Register("Items/DynamicItem_7",
                                    [](engine::GameObject& root) { PropTemplates::BuildBox(root); });
    }
    bool TutorialDarkens() const {
        MainTutorialController* t = MainTutorialController::Instance();
        return t && t->IsRunning() && t->canvas && t->canvas->Enabled() && t->imageDarkOverlay &&
               t->imageDarkOverlay->gameObject()->ActiveInHierarchy();
    }
};

TEST_F(MainTutorialChapterTest, ReachingLevelFiftyOneRunsItsTutorialOnce) {
    WriteSave([] {
        for (int i = 1; i <= 50; ++i)
            Level::Complete(i, 1.0f, 0.0f);
        Level::Select(51);
        SecurePrefs::SetLong(Global::UserKeyMainTutorial, 1);
    });
    LoadApp();
    PublisherKit::Instance()->InitializeNow();
    RunStartUp();
    ASSERT_TRUE(RunUntil([this] { return Menu()->IsVisible(); }));
    Menu()->buttonStart->Click();
    ASSERT_TRUE(WaitForGame());
    EXPECT_EQ(GameController::Instance()->CurrentLevel(), 51);
    EXPECT_TRUE(RunUntil([this] { return TutorialDarkens(); }));
    EXPECT_EQ(SecurePrefs::GetLong(Global::UserKeyMainTutorial), 51);
    EXPECT_TRUE(MainTutorialController::Instance()->IsTutorial());

    // The same level again: the tutorial was offered once.
    App()->ResetGame();
    ASSERT_TRUE(WaitForGame());
    Frames(30);
    EXPECT_FALSE(MainTutorialController::Instance()->IsTutorial());
    EXPECT_FALSE(TutorialDarkens());
}

}  // namespace
