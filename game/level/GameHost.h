#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimful {

class Chapter;

// What the game scene needs of the application that runs it: the chapter chain levels are read from, a
// reload of the game scene, the ads and the analytics reports. The application registers itself while it
// lives, so the layers below it never reach up to it.
class GameHost {
public:
    virtual ~GameHost() = default;

    // First chapter of the main level chain, or nullptr.
    virtual Chapter* MainChapter() const = 0;
    // The bytes of a level's file: by default read through the main chapter chain. Nothing, with an error
    // line, when there is no such level.
    virtual std::optional<std::vector<uint8_t>> LevelBytes(int64_t level, std::string_view variant);
    // Unloads the game scene and loads it again.
    virtual void ResetGame() = 0;

    // Shows a rewarded video; onComplete runs only when the reward is granted. A host without ads never
    // grants one.
    virtual void ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete);
    // Shows an interstitial; onComplete (may be empty) runs when it closes or fails. Callers go on at once.
    // A host without ads runs onComplete at once.
    virtual void ShowInterstitialAds(int level, const std::string& placementId,
                                     std::function<void()> onComplete);
    // Where the level-end interstitial is shown: 0 on the result's next button, 1 before the result.
    virtual int32_t InterstitialTriggerPoint() const { return 0; }
    // Level events of the selected level with the attempt number, and a tutorial level's completion; a
    // host without analytics reports nothing.
    virtual void TrackLevelStart(int attemptNum) { (void)attemptNum; }
    virtual void TrackLevelComplete(int attemptNum) { (void)attemptNum; }
    virtual void TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID);
    virtual void TrackTutorial(int64_t level) { (void)level; }
    // Design events of a hint taken and a level skipped on the selected level.
    virtual void TrackHint() {}
    virtual void TrackSkipLevel() {}

    // The host that runs now, or nullptr.
    static GameHost* Current() { return current_; }
    // Makes host the current one; nullptr clears it.
    static void SetCurrent(GameHost* host) { current_ = host; }

private:
    static inline GameHost* current_ = nullptr;
};

}  // namespace brimful
