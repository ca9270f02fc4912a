/*
 * Keeps progress as separate store entries under keys built by GetPrefsKey: "level_main" holds the
 * selected level, "level_main_completed" the highest completed one and "level_main_7" the best
 * score of level 7. Changing the key format would orphan progress already saved.
 */
#include "game/level/Level.h"

#include "game/store/SecurePrefs.h"

namespace brimful {

std::string Level::GetPrefsKey(std::string_view type, std::string_view subKey) {
    std::string key = "level_";
    key += type;
    if (!subKey.empty()) {
        key += '_';
        key += subKey;
    }
    return key;
}

int64_t Level::GetSelected(std::string_view type) {
    std::string key = GetPrefsKey(type);
    int64_t level = SecurePrefs::GetLong(key);
    if (level == 0) {
        level = 1;
        SecurePrefs::SetLong(key, level);
    }
    return level;
}

void Level::Select(std::string_view type, int64_t level) {
    SecurePrefs::SetLong(GetPrefsKey(type), level);
}

int64_t Level::GetCompletedLevels(std::string_view type) {
    return SecurePrefs::GetLong(GetPrefsKey(type, "completed"));
}

float Level::GetScore(std::string_view type, int64_t level) {
    return SecurePrefs::GetFloat(GetPrefsKey(type, std::to_string(level)));
}

void Level::Complete(std::string_view type, int64_t level, float score, float time) {
    // Read before the new score is stored, because both the gain and the first-completion test
    // below need the earlier value.
    float old = GetScore(type, level);
    if (score > old) {
        SecurePrefs::SetFloat(GetPrefsKey(type, std::to_string(level)), score);
        // Listeners here still see the old completed count, which is raised only afterwards.
        OnGainScore.Invoke(type, score - old);
    }
    if (GetCompletedLevels(type) < level) SecurePrefs::SetLong(GetPrefsKey(type, "completed"), level);
    if (old == 0) OnUnlockLevel.Invoke(type, level + 1);
    OnComplete.Invoke(type, level, score, time);
}

}  // namespace brimful
