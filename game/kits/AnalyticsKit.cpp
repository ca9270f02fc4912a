/*
 * Records analytics calls as KitLog events under one kit name and keeps a little state: whether it
 * was initialized and the last custom dimension. The event methods do not check the initialized
 * flag, so events sent before Initialize are recorded as well.
 */
#include "game/kits/AnalyticsKit.h"

#include "game/kits/KitLog.h"

namespace brimful {
namespace {
constexpr const char* Kit = "Analytics";
struct State {
    bool initialized = false;
    std::string dimension01;
};
// The state is built on first use, so calls made during static start-up find it ready.
State& S() {
    static State state;
    return state;
}
}  // namespace

void AnalyticsKit::Initialize() {
    S().initialized = true;
    KitLog::Write(Kit, "initialize");
}

bool AnalyticsKit::IsInitialized() {
    return S().initialized;
}

void AnalyticsKit::RequestTrackingAuthorization(const std::function<void(TrackingStatus)>& onAnswer) {
    KitLog::Write(Kit, "tracking_authorization", {{"status", "not_determined"}});
    // The answer arrives before this method returns, so the caller must have its own state ready
    // before asking.
    if (onAnswer) onAnswer(TrackingStatus::NotDetermined);
}

void AnalyticsKit::NewDesignEvent(std::string_view eventName) {
    KitLog::Write(Kit, "design", {{"eventName", eventName}});
}

void AnalyticsKit::NewAdEvent(AdAction action, AdType type, std::string_view network,
                              std::string_view placement) {
    KitLog::Write(
        Kit, "ad",
        {{"action", Name(action)}, {"type", Name(type)}, {"network", network}, {"placement", placement}});
}

void AnalyticsKit::SetCustomDimension01(std::string_view dimension) {
    S().dimension01 = dimension;
    KitLog::Write(Kit, "custom_dimension01", {{"dimension", dimension}});
}

const std::string& AnalyticsKit::CustomDimension01() {
    // This refers to the live state: a later SetCustomDimension01 or Reset changes the text the
    // caller sees, so copy it to keep it.
    return S().dimension01;
}

const char* AnalyticsKit::Name(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

const char* AnalyticsKit::Name(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

void AnalyticsKit::Reset() {
    S() = State{};
}

}  // namespace brimful
