/*
 * Checks how level progress is kept in the store and which events a completion raises. Level works
 * through static methods on the static store, so SetUp gives each test an empty store and turns
 * the events into lines of text, which the tests compare as one ordered list. Some tests write the
 * completed count straight into the store to begin in the middle of a game. Global derives its
 * level numbers from the same stored selection and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/store/SecurePrefs.h"

using brimful::Global;
using brimful::Level;
using brimful::SecurePrefs;

namespace {

// A fresh store per test, with every level event written down in the order raised.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SecurePrefs::Init("level-test-key-1", "level-test-key-2"));
        Level::OnGainScore.Subscribe([this](std::string_view t, float gain) {
            events.push_back("gain " + std::string(t) + " " + SecurePrefs::FormatFloat(gain));
        });
        Level::OnUnlockLevel.Subscribe([this](std::string_view t, int64_t next) {
            events.push_back("unlock " + std::string(t) + " " + std::to_string(next));
        });
        Level::OnComplete.Subscribe([this](std::string_view t, int64_t level, float score, float time) {
            events.push_back("complete " + std::string(t) + " " + std::to_string(level) + " " +
                             SecurePrefs::FormatFloat(score) + " " + SecurePrefs::FormatFloat(time));
        });
    }
    // The handlers hold a pointer to this fixture while the events are static, so they must be
    // cleared before the fixture goes away, or the next test would call into a dead object.
    void TearDown() override {
        Level::OnGainScore.Clear();
        Level::OnUnlockLevel.Clear();
        Level::OnComplete.Clear();
        SecurePrefs::Reset();
    }
    std::vector<std::string> events;
    engine::Log::Capture log_;
};

TEST_F(LevelTest, KeysFollowTheTypeAndSubKey) {
    EXPECT_EQ(Level::GetPrefsKey("main"), "level_main");
    EXPECT_EQ(Level::GetPrefsKey("main", "completed"), "level_main_completed");
    EXPECT_EQ(Level::GetPrefsKey("main", "12"), "level_main_12");
}

TEST_F(LevelTest, AFreshStoreSelectsLevelOneAndStoresIt) {
    EXPECT_FALSE(SecurePrefs::HasKey("level_main"));
    EXPECT_EQ(Level::SelectedLevel(), 1);
    EXPECT_EQ(SecurePrefs::GetLong("level_main"), 1);
    EXPECT_EQ(Level::CompletedLevels(), 0);
    EXPECT_EQ(Level::GetScore(7), 0.0f);

    Level::Select(0);
    EXPECT_EQ(SecurePrefs::GetLong("level_main"), 0);
    // Select(0) is stored as given. It is the read that turns 0 into 1 and writes the 1 back.
    EXPECT_EQ(Level::SelectedLevel(), 1);
    EXPECT_EQ(SecurePrefs::GetLong("level_main"), 1);
    Level::Select(42);
    EXPECT_EQ(Level::SelectedLevel(), 42);
}

TEST_F(LevelTest, CompletionsRaiseTheCountAndTheEventsInOrder) {
    SecurePrefs::SetLong("level_main_completed", 3);
    Level::Complete(5, 1.0f, 0.0f);
    // The count takes the number of the completed level, so it jumps from 3 to 5 and is not raised
    // by one.
    EXPECT_EQ(Level::CompletedLevels(), 5);
    EXPECT_EQ(Level::GetScore(5), 1.0f);
    EXPECT_EQ(SecurePrefs::GetString("level_main_5"), "1");
    EXPECT_EQ(events, (std::vector<std::string>{"gain main 1", "unlock main 6", "complete main 5 1 0"}));

    // Replaying an older level: no gain (1 is not above 1), no unlock, the count stays.
    events.clear();
    // Level 2 has no score yet, so this first run does raise a gain. It is there to store the
    // score of 1, and its events are thrown away.
    Level::Complete(2, 1.0f, 0.0f);
    events.clear();
    Level::Complete(2, 1.0f, 3.5f);
    EXPECT_EQ(Level::CompletedLevels(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"complete main 2 1 3.5"}));
    EXPECT_EQ(Level::SelectedLevel(), 1);  // completing never selects
}

TEST_F(LevelTest, ABetterScoreGainsTheDifferenceAndTypesAreSeparate) {
    Level::Complete("main", 1, 0.5f, 0.0f);
    events.clear();
    Level::Complete("main", 1, 2.0f, 0.0f);
    // The gain is 2 - 0.5 = 1.5. Level 1 was already completed, so no unlock is raised.
    EXPECT_EQ(events, (std::vector<std::string>{"gain main 1.5", "complete main 1 2 0"}));
    Level::Complete("bonus", 1, 1.0f, 0.0f);
    EXPECT_EQ(Level::GetCompletedLevels("bonus"), 1);
    EXPECT_EQ(Level::GetScore("bonus", 1), 1.0f);
    // The form without a type reads "main", whose score the bonus run has left alone.
    EXPECT_EQ(Level::GetScore(1), 2.0f);
}

TEST_F(LevelTest, ApproximateCurrentLevelStepsBackOnAReplay) {
    SecurePrefs::SetLong("level_main_completed", 7);
    Level::Select(8);
    EXPECT_EQ(Global::ApproximateCurrentLevel(), 8);
    SecurePrefs::SetLong("level_main_completed", 8);
    // Level 8 is selected and 8 levels are completed, so this is a replay and the result is 8 - 1
    // = 7.
    EXPECT_EQ(Global::ApproximateCurrentLevel(), 7);
    EXPECT_EQ(Global::ClampLevel(), 8);
    EXPECT_EQ(Global::ClampLevel(3), 3);
}

}  // namespace
