#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/util/Event.h"
#include "game/util/Singleton.h"

namespace brimful {

// The local stand-in for the publisher's services kit: it reports itself initialised a short, configurable
// time after it comes alive (AdSettings.initializeSeconds of real time; 0 means on its first frame),
// initialises the ad mediation (AdMediationKit) at the same moment, serves the remote player
// configuration and remote variables from "remote_config.json" in the persistent data folder (absent
// file = no remote values, so every caller's defaults stay), records level events (KitLog), and has a
// debug overlay that can be hidden. No network.
//
// remote_config.json: {"playerConfig": {"group": "a", "interstitialTriggerPoint": 1},
//                      "variables": {"someId": "250"}}
class PublisherKit : public Singleton<PublisherKit> {
public:
    BRIMFUL_COMPONENT(PublisherKit)

    // The remote configuration file below the persistent data folder.
    static constexpr const char* RemoteConfigFile = "remote_config.json";

    bool IsInitialized() const { return initialized_; }
    // Raised once, when the kit becomes initialised.
    Event<>& onInitialized() { return onInitialized_; }
    // Runs action once the ad mediation is initialised: at once when it is already, else at that moment.
    void OnAdMediationInitialized(std::function<void()> action);
    // Initialises at once (tests, and a kit that should not wait).
    void InitializeNow();
    // Seconds of real time from coming alive to initialised (overrides the settings; tests).
    void SetInitializeDelay(float seconds) { delay_ = seconds; }

    // The remote player configuration: the JSON object "playerConfig" of the remote file (empty when
    // absent). Values are copied into the caller's record by field name with the typed readers.
    const nlohmann::json& RemotePlayerConfig() const;
    std::string RemoteString(std::string_view field, std::string_view defaultValue) const;
    int32_t RemoteInt(std::string_view field, int32_t defaultValue) const;
    // A remote variable's text ("variables" of the remote file), or none.
    bool FindRemoteVariable(std::string_view id, std::string& out) const;
    // Reads the remote file again (tests write it and reload).
    void ReloadRemoteConfig();

    // Level analytics.
    void TrackGameStart();
    void TrackLevelStart(int32_t level, int32_t attempt);
    void TrackLevelComplete(int32_t level, int32_t attempt);
    void TrackLevelFail(int32_t level, int32_t attempt);
    void TrackLevelRestart(int32_t level, int32_t attempt, int32_t score,
                           const nlohmann::json& additionalData = nlohmann::json::object());

    // The kit's debug overlay: on when the kit comes alive, hidden at the end of start-up.
    bool IsDebugOverlayVisible() const { return debugOverlay_; }
    void HideDebugOverlay();

    void Awake() override;
    void Update() override;

private:
    void Initialize();

    bool initialized_ = false;
    bool debugOverlay_ = true;
    float delay_ = -1.0f;  // negative: from the ad settings
    double aliveSince_ = 0.0;
    nlohmann::json remote_ = nlohmann::json::object();
    Event<> onInitialized_;
    std::vector<std::function<void()>> mediationHooks_;
};

}  // namespace brimful
