#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "game/services/HapticManager.h"
#include "game/services/ILauncher.h"
#include "game/util/Event.h"
#include "game/util/Singleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace brimful {

// The application-wide services controller between the game and the phone: opens the settings store at
// start-up and writes it back when the app goes to the background (and only then; quitting passes through
// the pause), keeps the sound, effects and vibration switches, blocks all touch input with a full-screen
// blocker, gives haptic ticks, plays the common button click, reserves screen space for a banner ad,
// pulls the remote variables once the ad mediation is up, starts the attribution kit once the publisher
// kit is up, and answers screen questions.
//
// Start-up runs when the object wakes. Settings are set before that through the singleton's template
// ("Singletons/Brimful.VogController"); empty cipher keys are read from the shipped settings. The events
// are static so that listeners may subscribe before the controller exists; listeners that die before the
// run ends unsubscribe.
class VogController : public Singleton<VogController> {
public:
    BRIMFUL_COMPONENT(VogController)

    using Clock = std::chrono::system_clock;
    using DateTime = std::chrono::sys_seconds;
    using TimeSpan = std::chrono::seconds;

    // Store keys of the switches (booleans).
    static constexpr const char* KeyMute = "mute";
    static constexpr const char* KeyMuteSfx = "mute_sfx";
    static constexpr const char* KeyVibration = "vibration";
    // Declared key names nothing reads or writes yet.
    static constexpr const char* KeyUserSessionIndex = "user_session_index";
    static constexpr const char* KeyUserLaunchDay = "user_launch_day";
    // The plain settings key of the persistent data folder.
    static constexpr const char* KeyPersistentDataPath = "persistentDataPath";
    // The app store's details page of an app id (the platform's store link scheme).
    static constexpr const char* StoreDetailsLink = "market://details?id=";
    // Drawn above every game screen and below the ad overlay.
    static constexpr int InputBlockerSortingOrder = 30000;

    // --- settings ---
    // The store's cipher keys; empty ones are read from the shipped settings at start-up.
    std::string securePrefsKey;
    std::string securePrefsSerializeKey;
    std::string securePrefsFilename = "save.dat";
    std::shared_ptr<engine::AudioClip> soundClick;
    bool bannerSimulation = false;
    engine::Handle<engine::GameObject> bannerBackground;
    bool overrideDpi = false;
    float customDpi = 326.0f;
    bool verboseLog = false;
    std::vector<std::shared_ptr<ILauncher>> launchers;

    // --- events ---
    static Event<>& onSecurePrefsInitialized();
    static Event<engine::Transform*>& onButtonExClicked();
    static Event<>& onRemoteVarsUpdated();
    static Event<>& onBeforeSaveProgress();
    // Declared for push messages; never raised.
    static Event<engine::GameObject*>& onPushNotificationReceived();
    static Event<engine::GameObject*>& onPushNotificationOpened();

    // --- state ---
    // Start-up is complete.
    static bool IsReady();
    // The attribution kit has been started.
    static bool IsAttributionInitialized();
    // Epoch of remote event times: 1970-01-01 00:00:00 UTC.
    static constexpr DateTime UnixDate{};
    // The zero date-time (0001-01-01 00:00:00), for events without a name.
    static DateTime ZeroDate();
    bool IsSecurePrefsLoaded() const { return isSecurePrefsLoaded_; }
    bool IsAdKitInitialized() const { return isAdKitInitialized_; }
    HapticManager* GetHapticManager() const { return hapticManager_.get(); }

    // --- operations ---
    // The persistent data folder (kept in the plain settings under "persistentDataPath").
    std::string PersistentDataPath() const;
    // The save file: PersistentDataPath()/securePrefsFilename.
    std::string SaveFilePath() const;

    bool IsMuted() const;
    bool IsSFXMuted() const;
    bool IsVibrationEnabled() const;
    void ToggleMuteMusic();
    void ToggleMuteSFX();
    void ToggleVibration();

    // Deactivate / activate the full-screen input blocker.
    void EnableInput();
    void DisableInput();
    bool IsInputEnabled() const;
    // The blocker object (made on first use as a child of the controller).
    engine::GameObject* InputBlocker();

    // A device vibration when vibration is on.
    void Vibrate();
    // A haptic tick of the power when vibration is on and the haptic manager exists.
    void TriggerTaptic(float power);
    // The common button click on the effect channel, as its own clip.
    void PlayClickSound();
    // Writes the store to the save file (only once it was opened): announces the save, then writes a
    // temporary file, flushes it and renames it over the old one. A failure is logged ("Error while
    // saving data: " + message) and the previous save stays. Called when the app is paused.
    void SaveProgress();

    // Screen questions.
    float Dpi() const;
    float DpToPx(float dp) const;
    float PxToDp(float px) const;
    float ScreenSizeInInches() const;
    bool IsTablet() const;
    // The API level from the operating-system text: the 3 characters after the first "-" as an integer
    // (blanks around allowed); 0 when that fails.
    int GetAndroidAPILevel() const;
    static int ParseAndroidAPILevel(std::string_view osText);

    // Remote events: two remote variables eventName + "Start" / + "Finish" holding seconds since UnixDate.
    void ScheduleRemoteEvent(const std::string& eventName, int64_t startTest, int64_t finishTest);
    DateTime GetRemoteEventStartDate(const std::string& eventName) const;
    DateTime GetRemoteEventExpiredDate(const std::string& eventName) const;
    bool IsRemoteEventActive(const std::string& eventName) const;
    bool IsRemoteEventActive(const std::string& eventName, DateTime now) const;
    TimeSpan GetRemoteEventDuration(const std::string& eventName) const;
    TimeSpan GetRemoteEventDuration(const std::string& eventName, DateTime now) const;
    // Now in UTC, to the second (tests may fix it).
    static DateTime Now();
    static void SetNowForTests(std::optional<DateTime> now);

    // The platform's rate-us box with its three buttons; its store link is the app-store page of
    // urlOrAppId. Each answer runs its callback; closing without one runs dismissCallback.
    void ShowRateUs(const std::string& urlOrAppId, const std::string& title, const std::string& message,
                    const std::string& rateUs, const std::string& decline, const std::string& remind,
                    std::function<void()> rateUsCallback, std::function<void()> declineCallback,
                    std::function<void()> remindCallback, std::function<void()> dismissCallback);
    // Logs message only with verboseLog on.
    void VerboseLog(std::string_view message) const;

    // Banner reserve: the banner height in pixels for a display height in pixels and a density (90 dp
    // when the height is above 720 dp, else 50 dp).
    static float BannerHeightPx(float screenHeightPx, float dpi);
    // The offset published to the user interface's safe area last frame: (0, b, 0, -b) with a banner of
    // b pixels, else zeros.
    static engine::Rect SafeAreaOffset();

    // Forgets the run-wide state (tests): ready flags, events, the fixed now, the safe-area offset.
    static void ResetForTests();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartUp();
    void OnPublisherKitInitialized();
    void UpdateBanner();

    bool isSecurePrefsLoaded_ = false;
    bool isAdKitInitialized_ = false;
    bool startedUp_ = false;
    engine::Handle<engine::GameObject> inputBlocker_;
    std::unique_ptr<HapticManager> hapticManager_;
    float jniScreenHeight_ = 1.0f;
    bool screenHeightMeasured_ = false;
    // The attribution kit's app token (VogSettings), read at start-up.
    std::string appToken_;
};

}  // namespace brimful
