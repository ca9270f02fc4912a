#pragma once

#include <functional>
#include <string>

namespace brimful {

// A request to show one ad, with what the ad calls back. Callbacks arrive on the main thread, possibly
// frames later (after the game scene was reloaded).
struct AdRequest {
    std::string placementId;
    // The level the ad is shown at (interstitials), or -1 for none.
    int level = -1;
    // The kit's own analytics events for the ad (impressions and the like).
    bool kitAnalytics = true;

    // Rewarded ads only: the player watched to the end.
    std::function<void()> onRewardGranted;
    std::function<void()> onDisplayed;
    // The ad was closed (after onRewardGranted when there was a reward).
    std::function<void()> onHidden;
    // The ad was not ready or could not be shown; nothing else follows.
    std::function<void()> onFailedToDisplay;
    std::function<void()> onClicked;
};

}  // namespace brimful
