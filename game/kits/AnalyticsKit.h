#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brimful {

// The local stand-in for the analytics kit: start-up, the tracking-consent request, design, ad and
// custom dimension events. Every call is recorded through KitLog; no network.
class AnalyticsKit {
public:
    // What an ad event reports.
    enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
    enum class AdType { Video, RewardedVideo, Interstitial, Banner };
    // The answers of a tracking-consent request.
    enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

    static void Initialize();
    static bool IsInitialized();
    // Asks for tracking consent (a phone with such a request only); the desktop stand-in answers
    // NotDetermined at once.
    static void RequestTrackingAuthorization(const std::function<void(TrackingStatus)>& onAnswer);

    static void NewDesignEvent(std::string_view eventName);
    static void NewAdEvent(AdAction action, AdType type, std::string_view network,
                           std::string_view placement);
    static void SetCustomDimension01(std::string_view dimension);
    // The first custom dimension set, or "" (tests).
    static const std::string& CustomDimension01();

    static const char* Name(AdAction action);
    static const char* Name(AdType type);
    // Forgets the state (tests).
    static void Reset();
};

}  // namespace brimful
