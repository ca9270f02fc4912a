/*
 * Plays small levels through FlowTest and checks how a level runs from its release to its result:
 * the start, the win and its pay, the retry hint and the stars. The glass levels have no pipes, so
 * nothing fills a glass by itself; the tests force the smile or place a drop by hand. A press in
 * free space starts the game, and time passes only in frames of 0.02 s, so waits are exact frame
 * counts. Tests that loop over several levels call Restart first, because the store, the level
 * attempt and the controller's statics outlive a session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Slider.h"
#include "game/economy/UserData.h"
#include "game/guide/Metadata.h"
#include "game/level/Level.h"
#include "game/util/Spawner.h"
#include "game/water/Glass.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"

using namespace flowtest;

namespace {

constexpr const char* kPencil = R"({"ink":10,"pencil":true})";
// Clear of the glass and the shelf, so a press here starts the game without touching either.
const engine::Vector3 kFree{1.5f, 1.0f, 0};

std::vector<LevelRecord> GlassLevel() {
    std::vector<LevelRecord> level = GlassOnShelf();
    level.push_back(Metadata(kPencil));
    return level;
}

bool HandShown(brimful::UIGameplayController* hud) {
    return hud->rectHand->gameObject()->ActiveSelf();
}

TEST_F(FlowTest, ThePropsAreReleasedTwoFramesAfterTheLevelIsReady) {
    std::vector<LevelRecord> level = {
        Metadata(kPencil),
        {"DynamicItem_2", "box", {0, 2, 0}, engine::Quaternion::Identity(), {1, 1, 1}, {}}};
    // Started by hand because Play runs frames until the level is ready for input, which would
    // skip the very frames examined here.
    session_ = std::make_unique<brimful::LevelSession>(brimful::LevelWriter::Encode(level), 1);
    std::string error;
    ASSERT_TRUE(session_->Start(E(), error)) << error;
    int ready = 0;
    // The cap of ten frames keeps a level that never gets built from hanging the test.
    while (!(Game() && Game()->IsBuilt()) && ready < 10) {
        Frames(1);
        ++ready;
    }
    ASSERT_TRUE(Game()->IsBuilt());
    ASSERT_EQ(Flow()->dynamicItems.size(), 1u);
    auto* box = Flow()->dynamicItems[0]->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(box, nullptr);
    // The frame that readied the level and the one after it: held where the level put it.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // The checks come before the step: pass 0 sees the frame that built the level, pass 1 the
        // next one, and the step ending pass 1 is the frame that releases the box.
        EXPECT_FALSE(Flow()->Released());
        EXPECT_NE(box->BodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_FLOAT_EQ(box->transform()->Position().y, 2.0f);
        Frames(1);
    }
    EXPECT_TRUE(Flow()->Released());
    EXPECT_EQ(box->BodyType(), engine::RigidbodyType2D::Dynamic);
    Frames(10);
    EXPECT_LT(box->transform()->Position().y, 2.0f);
}

TEST_F(FlowTest, OfTwoMetadataItemsTheLaterOneIsTheLevels) {
    // The two items differ in both ink and tool, so each check below tells which one was taken and
    // that the two were not merged.
    Play({Metadata(R"({"ink":5,"pencil":true})", "first"), Metadata(R"({"ink":9,"torch":true})", "second")});
    Frames(2);
    brimful::Metadata* meta = Flow()->metadata.Get();
    ASSERT_NE(meta, nullptr) << "the level's metadata is gone";
    EXPECT_FLOAT_EQ(meta->data.ink, 9.0f);
    EXPECT_EQ(brimful::Metadata::Instance(), meta);
    // The HUD offers the later one's tools and budget.
    ASSERT_NE(Flow()->CurrentTool(), nullptr);
    EXPECT_EQ(Flow()->CurrentTool()->toolType, brimful::ToolType::Torch);
    EXPECT_FALSE(brimful::LevelSession::ButtonScreenPosition("pencil").has_value());
    EXPECT_FLOAT_EQ(Hud()->ink->MaxValue(), 9.0f);
}

TEST_F(FlowTest, OnlyAStartedGameWithEverySmilingGlassInTheSimulationIsWon) {
    Play(GlassLevel());
    brimful::Glass* glass = Flow()->glasses.at(0).Get();
    glass->ForceSmile();
    Seconds(0.5);
    EXPECT_FALSE(Game()->IsGameEnded()) << "won before the first press";
    // Taken out of the simulation (fallen out of the level, say), a smiling glass does not count.
    glass->rb->SetSimulated(false);
    // The glass left the simulation before this press; it is smiling already, so otherwise the
    // started game would be won here.
    Click(Screen(kFree));
    ASSERT_TRUE(Started());
    Seconds(1);
    EXPECT_FALSE(Game()->IsGameEnded());
    // The smile is still in force, so putting the glass back is enough to win on the next frame.
    glass->rb->SetSimulated(true);
    Frames(1);
    EXPECT_TRUE(Game()->IsGameEnded());
}

TEST_F(FlowTest, AWinPaysAFirstCompletionOnlyAndShowsTheResultAfterTwoSecondsOfRealTime) {
    struct Case {
        bool completedBefore;
        int64_t coins;
        int32_t eggPoints;
    };
    for (const Case& c : {Case{false, 100, 1}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.completedBefore ? "repeated" : "first");
        Restart();
        // Must follow Restart, which resets the store and would wipe this completion.
        if (c.completedBefore) brimful::Level::Complete(4, 1.0f, 0.0f);
        std::vector<LevelRecord> level = GlassLevel();
        Play(level, 4);
        // Eggs are compared with these starting values, while coins are compared outright.
        const int32_t normal = brimful::UserData::NormalEggProgress();
        const int32_t golden = brimful::UserData::GoldenEggProgress();
        // Any value but 1 will do, so that the win's reset to 1 shows.
        brimful::MainFlow::levelAttempt = 3;
        Click(Screen(kFree));
        // Game time runs at half speed: the wait before the next level is in real time.
        engine::Time::SetTimeScale(0.5f);
        Flow()->glasses.at(0)->ForceSmile();
        Frames(1);
        ASSERT_TRUE(Game()->IsGameEnded());
        EXPECT_EQ(brimful::UserData::Coins(), c.coins);
        EXPECT_EQ(brimful::UserData::NormalEggProgress(), normal + c.eggPoints);
        EXPECT_EQ(brimful::UserData::GoldenEggProgress(), golden + c.eggPoints);
        EXPECT_GT(brimful::Level::GetScore(4), 0.0f);
        EXPECT_EQ(brimful::Level::SelectedLevel(), 5);
        EXPECT_EQ(brimful::GameController::SelectedLevel(), 5);
        EXPECT_EQ(brimful::MainFlow::levelAttempt, 1);
        // Input has stopped: a drag draws nothing.
        const size_t lines = Draw()->Lines().size();
        Drag({kFree, kFree + engine::Vector3{1, 0, 0}, kFree + engine::Vector3{2, 0, 0}});
        EXPECT_EQ(Draw()->Lines().size(), lines);
        // 2 s of real time, then the fade to the result screen; its Next goes on to the next level.
        brimful::UIResultController* result = Flow()->resultController.Get();
        ASSERT_NE(result, nullptr);
        // The winning frame was followed by the drag's four frames (0.08 s), so this ends at 1.98
        // s, just short of the two seconds. The next wait reaches 2.78 s, only 1.39 s of game time
        // at half speed: a wait in game time would still hide the result.
        Seconds(1.9);
        EXPECT_FALSE(result->IsVisible());
        Seconds(0.8);
        EXPECT_TRUE(result->IsVisible());
        EXPECT_FALSE(Hud()->canvas->Enabled());
        EXPECT_EQ(result->CoinsEarned(), c.coins);
        // The result stays up until Next is pressed; it does not move on by itself.
        Seconds(4.0);
        EXPECT_EQ(session_->ReloadRequests(), 0);
        ClickButton("next");
        Frames(20);
        EXPECT_EQ(session_->ReloadRequests(), 1);
        // One win per level.
        EXPECT_EQ(brimful::UserData::Coins(), c.coins);
    }
}

TEST_F(FlowTest, TheHandPointsAtRetryAfterFifteenQuietSecondsFromLevelTwoOn) {
    // Levels 1 and 2 lie on either side of the limit, and 7 is well past it.
    for (int64_t level : {1, 2, 7}) {
        SCOPED_TRACE(level);
        Restart();
        Play(GlassLevel(), level);
        // The countdown runs only once the game has started.
        Seconds(20);
        EXPECT_FALSE(HandShown(Hud()));
        EXPECT_FLOAT_EQ(Flow()->TimeRemaining(), 15.0f);
        Click(Screen(kFree));
        Seconds(14.5);
        EXPECT_FALSE(HandShown(Hud()));
        Seconds(1);
        EXPECT_EQ(HandShown(Hud()), level >= 2);
        if (level >= 2) {
            const engine::Vector3 hand = Hud()->rectHand->transform()->Position();
            const engine::Vector3 retry = Hud()->buttonRetry->transform()->Position();
            EXPECT_NEAR(hand.x, retry.x, 1e-3f);
            EXPECT_NEAR(hand.y, retry.y, 1e-3f);
        }
        // A further wait neither hides the hand, brings it up on level 1, nor ends the game.
        Seconds(20);
        EXPECT_EQ(HandShown(Hud()), level >= 2);
        EXPECT_FALSE(Game()->IsGameEnded());
    }
}

TEST_F(FlowTest, SloshingWaterKeepsTheCountdownFromRunningOut) {
    Play(GlassLevel(), 3);
    brimful::Glass* glass = Flow()->glasses.at(0).Get();
    Click(Screen(kFree));
    // A drop of the glass's colour held still, now in one of the glass's sampling points, now beside it.
    auto* drop = brimful::Spawner::Default()->Spawn<brimful::WaterDrop>(brimful::WaterDropTemplate::PoolId);
    ASSERT_NE(drop, nullptr);
    drop->Initialize(glass->data.colorDataIndex, engine::Color::White());
    auto* body = drop->GetComponent<engine::Rigidbody2D>();
    // Kinematic, so gravity does not pull the drop away from where it is put.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    const engine::Vector3 in = glass->triggers.at(1)->transform()->Position();
    const engine::Vector3 out{-3.5f, 4.0f, 0};
    float leastLeft = 15.0f;
    for (int slosh = 0; slosh < 12; ++slosh) {
        const engine::Vector3 at = slosh % 2 == 0 ? in : out;
        body->SetVelocity({0, 0});
        body->SetPosition({at.x, at.y});
        drop->transform()->SetPosition(at);
        // 200 frames are 4 s, so a countdown restarted by each change falls from 15 to about 11
        // before the next.
        for (int f = 0; f < 200; ++f) {
            Frames(1);
            leastLeft = std::min(leastLeft, Flow()->TimeRemaining());
        }
        // Proves that the volume really changed: even passes put the drop in, odd ones take it
        // out.
        ASSERT_EQ(glass->Volume() > 0.0f, slosh % 2 == 0) << "slosh " << slosh;
    }
    // Four seconds between changes, 48 s in all: the hand never came.
    EXPECT_GT(leastLeft, 10.0f);
    EXPECT_FALSE(HandShown(Hud()));
    // Once the water is quiet, it does.
    Seconds(15.5);
    EXPECT_TRUE(HandShown(Hud()));
}

TEST_F(FlowTest, TheStarsFollowTheInkLeftOnTheFlowAndTheHud) {
    struct Case {
        float budget;
        int steps;
        float step;  // world units
        int stars;
    };
    const Case cases[] = {
        {10, 0, 0.5f, 3},   // nothing used
        {10, 11, 0.3f, 3},  // 3.3 used: 0.67 left
        {10, 13, 0.5f, 2},  // 6.5 used: 0.35 left
        {10, 16, 0.5f, 1},  // 8 used
        {10, 24, 0.5f, 1},  // overspent
        {0, 2, 0.5f, 1},    // no budget
    };
    Play({Metadata(kPencil)});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " budget, " << c.steps * c.step << " used");
        // One level serves all the cases: the lines and ink are reset and the budget is
        // overwritten in place.
        Draw()->ClearLines();
        Draw()->RefillInk();
        Flow()->metadata->data.ink = c.budget;
        std::vector<engine::Vector3> path;
        // Back and forth along 6 units of open space (turning on a step's end).
        for (int i = 0; i <= c.steps; ++i) {
            // A triangle wave between x = -3 and 3. With steps of 0.5, i = 12 gives d = 6 and x =
            // 3, and i = 16 gives d = 8 and x = 1. Turning in mid-step would shorten the path and
            // spoil the expected ink.
            const float d = std::fmod(static_cast<float>(i) * c.step, 12.0f);
            path.push_back({-3.0f + (d < 6.0f ? d : 12.0f - d), 2.0f, 0});
        }
        // With no steps the path is a single point, and dragging it would be a click.
        if (c.steps > 0) Drag(path);
        EXPECT_NEAR(Draw()->InkUsed(), static_cast<float>(c.steps) * c.step, 1e-3f);
        EXPECT_EQ(Flow()->GetStarReceived(), c.stars);
        // The flow gives its stars at once; the HUD is given a frame to show them.
        Frames(1);
        int shown = 0;
        for (const auto& star : Hud()->inkStars)
            shown += star->gameObject()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.stars);
    }
}

}  // namespace
