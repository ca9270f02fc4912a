#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "game/kits/AdRequest.h"
#include "game/kits/AdSettings.h"
#include "game/util/Singleton.h"

namespace brimful {

class AdOverlay;

// The local stand-in for the ad-mediation kit: rewarded and interstitial ads shown as an in-game overlay
// (AdOverlay), their readiness, a banner state and the remote variable service. It is initialised by
// the publisher kit; before that no ad is ready and remote variables give their defaults. Its behaviour
// comes from AdSettings (settings file, or tests through Settings()).
class AdMediationKit : public Singleton<AdMediationKit> {
public:
    BRIMFUL_COMPONENT(AdMediationKit)

    enum class AdKind { Rewarded, Interstitial };

    // The behaviour in force; tests may change it at any time (it applies to the next load or show).
    AdSettings& Settings() { return settings_; }
    // Replaces the behaviour and reloads both ads.
    void SetSettings(const AdSettings& settings);

    // Called by the publisher kit once it is up: loads both ads.
    void Initialize();
    bool IsInitialized() const { return initialized_; }

    bool IsRewardedReady() const;
    bool IsInterstitialReady() const;
    // Loads an ad of the kind (ready at once when the settings say ads are ready).
    void LoadRewarded();
    void LoadInterstitial();

    // Shows a rewarded ad: not ready or failing → onFailedToDisplay (a frame later); otherwise the overlay
    // opens (onDisplayed), counts down, grants the reward at 0 (onRewardGranted) and, when closed,
    // onHidden. level is the show call's own level (-1: none).
    void ShowRewarded(AdRequest request, int level = -1);
    // Shows an interstitial the same way, without a reward.
    void ShowInterstitial(AdRequest request, int level = -1);
    // Whether an ad overlay is up.
    bool IsShowing() const;
    // The overlay now up, or nullptr.
    AdOverlay* Overlay() const;
    // What the player can do on the overlay, from code (tests): press the close button, press the ad.
    void CloseAd();
    void ClickAd();

    // Whether a banner ad is showing (the settings' bannerShowing once initialised).
    bool IsBannerShowing() const;
    // The remote variable service: the text of a remote variable, or defaultValue when the remote
    // configuration (see PublisherKit) does not have it or the kit is not initialised.
    std::string GetRemoteVariable(std::string_view id, std::string_view defaultValue) const;

    // The network name ad events carry.
    const std::string& NetworkName() const { return settings_.networkName; }

    void Awake() override;

private:
    friend class AdOverlay;
    void Show(AdKind kind, AdRequest request, int level);
    // Called by the overlay.
    void OnOverlayRewardDue();
    void OnOverlayClosed();
    void OnOverlayClicked();

    AdSettings settings_;
    bool settingsLoaded_ = false;
    bool initialized_ = false;
    bool rewardedLoaded_ = false;
    bool interstitialLoaded_ = false;
    AdKind showingKind_ = AdKind::Rewarded;
    AdRequest showing_;
    bool rewardGranted_ = false;
    engine::Handle<AdOverlay> overlay_;
};

}  // namespace brimful
