#pragma once

#include <filesystem>
#include <string>

namespace brimful {

// How the local stand-in ads behave, so that every callback path of the game's ad calls can be played:
// read from a settings file ("settings/ads.json" below the streaming-assets folder, or the file named by
// $BRIMFUL_AD_SETTINGS) and set directly by tests.
struct AdSettings {
    // The behaviour of one kind of ad (rewarded or interstitial).
    struct Behaviour {
        // Whether an ad of this kind is loaded and ready; a show while not ready fails to display.
        bool ready = true;
        // A show fails to display even though an ad is ready.
        bool failToShow = false;
        // The ad is closed by itself on its first frame, before any reward (the player closing early).
        bool closeEarly = false;
    };

    Behaviour rewarded;
    Behaviour interstitial;
    // Seconds of real time the overlay counts down; a rewarded ad grants its reward when it reaches 0.
    float countdownSeconds = 3.0f;
    // Close the overlay by itself once the countdown is over (headless runs, where nobody presses close).
    bool autoClose = false;
    // Seconds of real time after start-up until the publisher kit (and its ad mediation) is initialised.
    float initializeSeconds = 0.5f;
    // Whether the stand-in acts as if a banner ad were showing at the bottom of the screen.
    bool bannerShowing = false;
    // The network name ad events carry.
    std::string networkName = "local";

    // The settings file below the streaming-assets folder, and the variable naming another one.
    static constexpr const char* RelativePath = "settings/ads.json";
    static constexpr const char* FileVariable = "BRIMFUL_AD_SETTINGS";

    // Reads $BRIMFUL_AD_SETTINGS, else the shipped file. A missing file gives the defaults (an info line);
    // a malformed one the defaults with an error line; fields it lacks keep their defaults.
    static AdSettings Load();
    static AdSettings LoadFrom(const std::filesystem::path& file);
};

}  // namespace brimful
