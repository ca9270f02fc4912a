/*
 * Drives the game controller through whole application runs: start-up, building a level, retrying,
 * moving on and delayed actions. A small flow registered as a template notes each hook it
 * receives, which shows what a build did and how many builds there were. The selection is held in
 * static fields that a controller copies when its scene starts, so several tests change it and
 * then wait for the next scene. Waiting is done in frames of a sixtieth of a second or with
 * RunUntil.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/app/ShellTestFixture.h"
#include "game/level/Flow.h"
#include "game/level/Item.h"
#include "game/level/Level.h"
#include "game/level/Stage.h"
#include "game/services/PanelFade.h"

using namespace brimful;

namespace {

// Every flow made by a build, and the hooks it saw.
std::vector<std::string> gFlowCalls;
// Global because the template makes the flows, so a test holds no pointer to them. The count and
// the list outlive a scene, which lets a test compare builds.
int gFlowsMade = 0;

class CountingFlow : public Flow {
public:
    BRIMFUL_COMPONENT(CountingFlow)
    void Awake() override { ++gFlowsMade; }
    void OnInitialized() override { gFlowCalls.push_back("OnInitialized"); }
    void OnItemSpawned(Item* item) override {
        gFlowCalls.push_back("OnItemSpawned " + item->gameObject()->Name());
    }
    void OnDeserialized() override { gFlowCalls.push_back("OnDeserialized"); }
    void OnReady() override { gFlowCalls.push_back("OnReady"); }
};

class GameControllerTest : public shelltest::ShellTest {
protected:
    GameControllerTest() {
        // The globals last for the whole process, so each test has to start them afresh.
        gFlowCalls.clear();
        gFlowsMade = 0;
    }
    // The item template name is "Items/" plus a record's templateName, so a record for "Box" can
    // be built and one for "NoSuchItem" cannot.
    void RegisterTemplates() override {
        engine::Resources::Register("Flows/main",
                                    [](engine::GameObject& root) { root.AddComponent<CountingFlow>(); });
        engine::Resources::Register("Items/Box", [](engine::GameObject& root) { root.AddComponent<Item>(); });
    }
    // Starts the application on a first run and waits for the game scene's controller.
    GameController* StartGame() {
        LoadApp();
        // Brings the kit up at once, so start-up need not sit through its delay.
        PublisherKit::Instance()->InitializeNow();
        RunStartUp();
        EXPECT_TRUE(WaitForGame());
        return GameController::Instance();
    }
};

TEST_F(GameControllerTest, TheBuildMakesTheFlowReadsTheSelectedLevelAndReadiesTheStage) {
    brimful::LevelRecord box;
    box.templateName = "Box";
    box.id = "box";
    WriteLevel(1, {box, box});
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsBuilt());
    EXPECT_EQ(game->gameState, GameState::Preparation);
    EXPECT_FALSE(game->IsGameStarted());
    EXPECT_TRUE(game->stage->IsReady());
    EXPECT_NE(game->stage->FindItemByID("box"), nullptr);
    // The order is the contract for flows: initialised before any item exists, told of each item
    // as it appears, and ready last, after the whole level has been read.
    EXPECT_EQ(gFlowCalls, (std::vector<std::string>{"OnInitialized", "OnItemSpawned Box", "OnItemSpawned Box",
                                                    "OnDeserialized", "OnReady"}));
    EXPECT_EQ(game->CurrentChapter(), &chapter_);
    EXPECT_EQ(game->CurrentChapterIndex(), 0);
    EXPECT_EQ(game->GetTotalLevelsBeforeCurrentChapter(), 0);
}

TEST_F(GameControllerTest, ALevelThatCannotBeBuiltLeavesTheScreenCovered) {
    brimful::LevelRecord missing;
    missing.templateName = "NoSuchItem";
    WriteLevel(1, {missing});
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsBuilt());
    EXPECT_FALSE(game->stage->IsReady());
    // A second's worth of frames, in which a cover that fades by mistake would have gone.
    Frames(60);
    EXPECT_TRUE(PanelFade::Instance()->IsCovering());
    EXPECT_TRUE(log_.Contains("NoSuchItem"));
}

TEST_F(GameControllerTest, AnEmptyVariantKeepsThePreviousOne) {
    GameController::SetGameInfo("main", 3, "b");
    // An empty variant means no change, so "b" survives while the level goes from 3 to 5.
    GameController::SetGameInfo("main", 5, {});
    EXPECT_EQ(GameController::SelectedLevel(), 5);
    EXPECT_EQ(GameController::SelectedLevelType(), "main");
    EXPECT_EQ(GameController::SelectedVariant(), "b");
    GameController::EnableHint();
    EXPECT_TRUE(GameController::SelectedIsHint());
    GameController::ConsumeHint();
    EXPECT_FALSE(GameController::SelectedIsHint());
}

TEST_F(GameControllerTest, TheStaticFieldsAreCopiedWhenTheSceneStarts) {
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    GameController::EnableHint();
    GameController::SetGameInfo("main", 4, "x");
    // Nothing changes for the running scene...
    EXPECT_EQ(game->CurrentLevel(), 1);
    EXPECT_FALSE(game->IsHint());
    // ...the next build takes them.
    engine::Handle<GameController> old(game);
    // Retry reloads the scene and so picks up the new selection. The handle becomes empty when the
    // old controller is destroyed, which tells the new instance from the old one in the wait
    // below.
    game->Retry(false);
    ASSERT_TRUE(RunUntil([&] { return !old && GameController::Instance(); }));
    // Gives the new controller a frame to start and copy the static fields.
    Frames(1);
    EXPECT_EQ(GameController::Instance()->CurrentLevel(), 4);
    EXPECT_EQ(GameController::Instance()->CurrentVariant(), "x");
    EXPECT_TRUE(GameController::Instance()->IsHint());
}

TEST_F(GameControllerTest, ASecondRetryInTheSameSceneDoesNothing) {
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(gFlowsMade, 1);
    // The test flow does not fade its level in; the screen is uncovered here as a level's flow would.
    PanelFade::Instance()->Hide(nullptr);
    ASSERT_TRUE(RunUntil([] { return !PanelFade::Instance()->IsCovering(); }));
    game->Retry(false);
    EXPECT_TRUE(game->IsRetrying());
    EXPECT_FALSE(VogController::Instance()->IsInputEnabled());
    // Comes before the reload has happened, so the pointer is still good and the call must be
    // ignored.
    game->Retry(true);
    ASSERT_TRUE(RunUntil([&] {
        return GameController::Instance() && GameController::Instance()->IsBuilt() && gFlowsMade == 2;
    }));
    // Input is switched off by the first retry and has to be back once the new level is built.
    EXPECT_TRUE(VogController::Instance()->IsInputEnabled());
    // Two seconds of frames, enough for a second reload to show as a third flow.
    Frames(120);
    EXPECT_EQ(gFlowsMade, 2);  // one reload only
    // The first level's flow went with its stage.
    EXPECT_EQ(E().FindObjectsOfType<CountingFlow>().size(), 1u);
    EXPECT_FALSE(GameController::Instance()->IsRetrying());
}

TEST_F(GameControllerTest, NextLevelSelectsAndBuildsTheFollowingLevel) {
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    game->NextLevel();
    EXPECT_EQ(Level::SelectedLevel(), 2);
    ASSERT_TRUE(RunUntil(
        [&] { return GameController::Instance() && GameController::Instance()->CurrentLevel() == 2; }));
    EXPECT_TRUE(GameController::Instance()->IsBuilt());
}

// The second argument of DelayedAction chooses the clock: true counts real time, false counts game
// time, which stops at a time scale of 0.
TEST_F(GameControllerTest, DelayedActionsRunOnRealOrGameTimeAndDieWithTheScene) {
    GameController* game = StartGame();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> calls;
    engine::Time::SetTimeScale(0.0f);
    game->DelayedAction(2.0f, true, [&] { calls.push_back("real"); });
    game->DelayedAction(0.5f, false, [&] { calls.push_back("game"); });
    Frames(110);  // 1.83 s
    EXPECT_TRUE(calls.empty());
    // 122 frames make about 2.03 s. The game-time action is still waiting, though it asked for
    // just 0.5 s.
    Frames(12);  // past 2.0 s of real time
    EXPECT_EQ(calls, (std::vector<std::string>{"real"}));
    engine::Time::SetTimeScale(1.0f);
    // 32 frames are about 0.53 s of game time, just past the 0.5 s that starts counting now.
    Frames(32);
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "game"}));

    game->DelayedAction(1.0f, true, [&] { calls.push_back("dropped"); });
    game->Retry(false);
    // Three seconds, well past the 1 s delay: the action went with the scene that Retry replaced.
    Frames(180);
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
