/*
 * Runs one ad at a time, from load to close, and reports each step through KitLog and the
 * request's callbacks. Initialize opens the gate: until then the load methods do nothing and the
 * ready checks fail. Show either refuses the request or moves it into showing_ and opens an
 * AdOverlay, which later reports back through the OnOverlay methods. Closing hands the request out
 * of showing_, loads the next ad of that kind and only then calls onHidden.
 */
#include "game/kits/AdMediationKit.h"

#include "engine/core/Log.h"
#include "game/kits/AdOverlay.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"

namespace brimful {
namespace {
constexpr const char* Kit = "AdMediation";
const char* KindName(AdMediationKit::AdKind kind) {
    return kind == AdMediationKit::AdKind::Rewarded ? "rewarded" : "interstitial";
}
}  // namespace

void AdMediationKit::Awake() {
    Singleton<AdMediationKit>::Awake();
    // A kit object already being destroyed stops here, before it reads the settings file.
    if (gameObject()->IsDestroying()) return;
    // Settings given through SetSettings before Awake stay in force, because the flag they set
    // skips the file.
    if (!settingsLoaded_) {
        settings_ = AdSettings::Load();
        settingsLoaded_ = true;
    }
}

void AdMediationKit::SetSettings(const AdSettings& settings) {
    settings_ = settings;
    settingsLoaded_ = true;
    // Before Initialize both loads return at once, so the new settings are just stored and
    // Initialize does the loading.
    LoadRewarded();
    LoadInterstitial();
}

void AdMediationKit::Initialize() {
    if (initialized_) return;
    // Set before the loads, which return early while it is false; it also makes a second call do
    // nothing.
    initialized_ = true;
    KitLog::Write(Kit, "initialized", {{"network", settings_.networkName}});
    LoadRewarded();
    LoadInterstitial();
}

bool AdMediationKit::IsRewardedReady() const {
    // The loaded flag drops when an ad is shown, while the setting is read live. Turning ready off
    // therefore counts at once, but turning it on after a load that found it off needs another
    // load.
    return initialized_ && rewardedLoaded_ && settings_.rewarded.ready;
}

bool AdMediationKit::IsInterstitialReady() const {
    return initialized_ && interstitialLoaded_ && settings_.interstitial.ready;
}

void AdMediationKit::LoadRewarded() {
    if (!initialized_) return;
    rewardedLoaded_ = settings_.rewarded.ready;
    KitLog::Write(Kit, "load", {{"kind", "rewarded"}, {"ready", rewardedLoaded_}});
}

void AdMediationKit::LoadInterstitial() {
    if (!initialized_) return;
    interstitialLoaded_ = settings_.interstitial.ready;
    KitLog::Write(Kit, "load", {{"kind", "interstitial"}, {"ready", interstitialLoaded_}});
}

void AdMediationKit::ShowRewarded(AdRequest request, int level) {
    Show(AdKind::Rewarded, std::move(request), level);
}

void AdMediationKit::ShowInterstitial(AdRequest request, int level) {
    Show(AdKind::Interstitial, std::move(request), level);
}

// Checks the reasons to refuse in order, and the first that applies is logged. A refusal leaves
// showing_ and the loaded flags alone, so an ad already up keeps its callbacks. With failToShow
// set, for example, a ready ad stays loaded and the next show is refused the same way.
void AdMediationKit::Show(AdKind kind, AdRequest request, int level) {
    const bool rewarded = kind == AdKind::Rewarded;
    const AdSettings::Behaviour& behaviour = rewarded ? settings_.rewarded : settings_.interstitial;
    KitLog::Write(Kit, "show",
                  {{"kind", KindName(kind)},
                   {"placementId", request.placementId},
                   {"requestLevel", request.level},
                   {"level", level},
                   {"kitAnalytics", request.kitAnalytics}});
    const char* why = nullptr;
    if (IsShowing())
        why = "another ad is showing";
    else if (!(rewarded ? IsRewardedReady() : IsInterstitialReady()))
        why = "not ready";
    else if (behaviour.failToShow)
        why = "failed to show";
    if (why) {
        KitLog::Write(Kit, "failed_to_display",
                      {{"kind", KindName(kind)}, {"placementId", request.placementId}, {"reason", why}});
        if (request.onFailedToDisplay) request.onFailedToDisplay();
        return;
    }
    // The loaded ad is used up; a new one is loaded when this one closes.
    (rewarded ? rewardedLoaded_ : interstitialLoaded_) = false;
    // The kind, request and reward flag must be in place before the overlay exists and onDisplayed
    // runs, since the overlay's reports read them.
    showingKind_ = kind;
    showing_ = std::move(request);
    rewardGranted_ = false;
    overlay_ = AdOverlay::Create(this, settings_.countdownSeconds, settings_.autoClose, behaviour.closeEarly,
                                 rewarded);
    KitLog::Write(Kit, "displayed", {{"kind", KindName(kind)}, {"placementId", showing_.placementId}});
    // The callback is copied first: if it closes the ad, OnOverlayClosed moves showing_ away, and
    // the function must not vanish while it runs.
    if (auto cb = showing_.onDisplayed) cb();
}

bool AdMediationKit::IsShowing() const {
    AdOverlay* overlay = overlay_.Get();
    // An overlay on its way to destruction no longer counts, so it does not block the next show.
    return overlay && !overlay->gameObject()->IsDestroying();
}

AdOverlay* AdMediationKit::Overlay() const {
    return overlay_.Get();
}

void AdMediationKit::CloseAd() {
    if (AdOverlay* overlay = overlay_.Get()) overlay->Close();
}

void AdMediationKit::ClickAd() {
    if (AdOverlay* overlay = overlay_.Get()) overlay->Click();
}

void AdMediationKit::OnOverlayRewardDue() {
    // The overlay reports the end of the countdown for interstitials too, so the kind is checked
    // here; the flag limits the reward to one per ad.
    if (showingKind_ != AdKind::Rewarded || rewardGranted_) return;
    rewardGranted_ = true;
    KitLog::Write(Kit, "reward_granted", {{"placementId", showing_.placementId}});
    if (auto cb = showing_.onRewardGranted) cb();
}

void AdMediationKit::OnOverlayClicked() {
    KitLog::Write(Kit, "clicked", {{"kind", KindName(showingKind_)}, {"placementId", showing_.placementId}});
    if (auto cb = showing_.onClicked) cb();
}

void AdMediationKit::OnOverlayClosed() {
    // The request is taken out and the overlay handle cleared before onHidden runs, so that
    // callback can show another ad without its new request being overwritten here.
    AdRequest done = std::move(showing_);
    showing_ = AdRequest{};
    overlay_.Reset();
    KitLog::Write(
        Kit, "hidden",
        {{"kind", KindName(showingKind_)}, {"placementId", done.placementId}, {"rewarded", rewardGranted_}});
    // The next ad of the kind is loaded at once, as mediation kits do after an ad closes.
    if (showingKind_ == AdKind::Rewarded)
        LoadRewarded();
    else
        LoadInterstitial();
    if (done.onHidden) done.onHidden();
}

bool AdMediationKit::IsBannerShowing() const {
    return initialized_ && settings_.bannerShowing;
}

std::string AdMediationKit::GetRemoteVariable(std::string_view id, std::string_view defaultValue) const {
    std::string value;
    // A variable that is found is returned as it is, even when its text is empty; the default is
    // used only when the lookup fails.
    if (initialized_)
        if (PublisherKit* publisher = PublisherKit::Instance();
            publisher && publisher->FindRemoteVariable(id, value))
            return value;
    return std::string(defaultValue);
}

}  // namespace brimful
