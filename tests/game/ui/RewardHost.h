#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/level/GameHost.h"

namespace uitest {

// A game host whose rewarded videos pay at once (unless pays is cleared); it records each placement and
// each retry tracked, and through onShow lets a test look at the screen at the moment a video starts.
class RewardHost : public brimful::GameHost {
public:
    brimful::Chapter* MainChapter() const override { return nullptr; }
    void ResetGame() override {}
    void ShowRewardedAds(const std::string& placementId, std::function<void()> onComplete) override {
        rewarded.push_back(placementId);
        if (onShow) onShow();
        if (pays && onComplete) onComplete();
    }
    void TrackLevelRetry(int level, int attemptNum, int score, const std::string& placementID) override {
        retries.push_back(std::to_string(level) + "/" + std::to_string(attemptNum) + "/" +
                          std::to_string(score) + "/" + placementID);
    }

    std::vector<std::string> rewarded;
    std::vector<std::string> retries;
    std::function<void()> onShow;
    bool pays = true;
};

}  // namespace uitest
