#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/util/Event.h"

namespace brimful {

// The player's progress per level type, kept in the settings store: the selected level (the one the game
// scene loads next), the highest completed level and a best score per level. A score of 0 means the level
// was never completed. The operations without a type act on the main type.
class Level {
public:
    // The game's one level type.
    static constexpr std::string_view Main = "main";

    // "level_" + type, followed by "_" + subKey when subKey is not empty.
    static std::string GetPrefsKey(std::string_view type, std::string_view subKey = {});

    // The selected level of the main type (1 on a fresh store).
    static int64_t SelectedLevel() { return GetSelected(Main); }
    // The highest completed level of the main type (0 on a fresh store).
    static int64_t CompletedLevels() { return GetCompletedLevels(Main); }

    // The stored selected level; 0 or absent is stored as 1 and read as 1.
    static int64_t GetSelected(std::string_view type);
    // Stores level as the selected level (0 included; the next read turns it into 1).
    static void Select(int64_t level) { Select(Main, level); }
    static void Select(std::string_view type, int64_t level);
    static int64_t GetCompletedLevels(std::string_view type);
    // The level's best score; 0 when never completed.
    static float GetScore(int64_t level) { return GetScore(Main, level); }
    static float GetScore(std::string_view type, int64_t level);

    // Records a completion: raises the best score (OnGainScore), raises the completed count when level is
    // beyond it, announces the next level on a first completion (OnUnlockLevel), then OnComplete. The
    // selected level stays as it is.
    static void Complete(int64_t level, float score, float time) { Complete(Main, level, score, time); }
    static void Complete(std::string_view type, int64_t level, float score, float time);

    // (type, new score − old score): a completion raised the level's best score.
    static inline Event<std::string_view, float> OnGainScore;
    // (type, level + 1): a level was completed for the first time.
    static inline Event<std::string_view, int64_t> OnUnlockLevel;
    // (type, level, score, time): every completion, last.
    static inline Event<std::string_view, int64_t, float, float> OnComplete;
};

}  // namespace brimful
