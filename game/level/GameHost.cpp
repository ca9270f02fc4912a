/*
 * Gives a host that overrides none of this its fallback behaviour: level bytes come from the main
 * chapter, a rewarded ad drops its callback so no reward follows, and an interstitial counts as
 * closed at once.
 */
#include "game/level/GameHost.h"

#include "engine/core/Log.h"
#include "game/level/Chapter.h"

namespace brimful {

std::optional<std::vector<uint8_t>> GameHost::LevelBytes(int64_t level, std::string_view variant) {
    Chapter* chapter = MainChapter();
    if (!chapter) {
        engine::Log::Error("No main chapter to read level " + std::to_string(level) + " from");
        return std::nullopt;
    }
    return chapter->GetLevel(level, variant);
}

void GameHost::ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) {
    (void)placementId;
    (void)onComplete;
}

void GameHost::ShowInterstitialAds(int level, const std::string& placementId,
                                   std::function<void()> onComplete) {
    (void)level;
    (void)placementId;
    // Calling an empty std::function throws, hence the test. The callback runs inside this call,
    // before the caller's next statement.
    if (onComplete) onComplete();
}

void GameHost::TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID) {
    (void)level;
    (void)attemptNum;
    (void)score;
    (void)placementID;
}

}  // namespace brimful
