/*
 * Runs the start-up sequence and the per-frame work that tie the settings store, the sound
 * switches, the launchers and the outside kits together. StartUp opens the store first because the
 * switches, the event listeners and the launchers after it may read it; attribution starts at once
 * or when the publisher kit reports that it is ready. Update waits for the ad mediation, refreshes
 * RemoteVars once and keeps the banner offset current, and a pause writes the store back. The
 * flags and events in Statics outlive a controller, while the input blocker and the measured
 * screen height belong to one instance.
 */
#include "game/services/VogController.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SettingsFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/AttributionKit.h"
#include "game/kits/PublisherKit.h"
#include "game/kits/SocialKit.h"
#include "game/services/AudioManager.h"
#include "game/services/RemoteVars.h"
#include "game/services/VogSettings.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"

namespace brimful {
namespace {
// Run-wide state of the controller (static in its interface).
struct Statics {
    bool isReady = false;
    bool isAttributionInitialized = false;
    std::optional<VogController::DateTime> fixedNow;
    engine::Rect safeAreaOffset{};
    Event<> onSecurePrefsInitialized;
    Event<engine::Transform*> onButtonExClicked;
    Event<> onRemoteVarsUpdated;
    Event<> onBeforeSaveProgress;
    Event<engine::GameObject*> onPushNotificationReceived;
    Event<engine::GameObject*> onPushNotificationOpened;
};
// Built on the first call, so code that subscribes during static initialisation still finds the
// events constructed.
Statics& S() {
    static Statics statics;
    return statics;
}

// Keeps letters, digits and . _ - ~ as they are and writes each other byte as % and two hex
// digits: a space (0x20) becomes %20, and & (0x26) becomes %26. Text beyond ASCII is encoded byte
// by byte.
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a byte above 127 could be negative as a plain char and its shifted value
    // would then index outside hex.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

Event<>& VogController::onSecurePrefsInitialized() {
    return S().onSecurePrefsInitialized;
}
Event<engine::Transform*>& VogController::onButtonExClicked() {
    return S().onButtonExClicked;
}
Event<>& VogController::onRemoteVarsUpdated() {
    return S().onRemoteVarsUpdated;
}
Event<>& VogController::onBeforeSaveProgress() {
    return S().onBeforeSaveProgress;
}
Event<engine::GameObject*>& VogController::onPushNotificationReceived() {
    return S().onPushNotificationReceived;
}
Event<engine::GameObject*>& VogController::onPushNotificationOpened() {
    return S().onPushNotificationOpened;
}

bool VogController::IsReady() {
    return S().isReady;
}
bool VogController::IsAttributionInitialized() {
    return S().isAttributionInitialized;
}

VogController::DateTime VogController::ZeroDate() {
    using namespace std::chrono;
    return DateTime(sys_days(year{1} / January / 1));
}

VogController::DateTime VogController::Now() {
    if (S().fixedNow) return *S().fixedNow;
    // Drops the fraction of a second, so comparisons with event times work on whole seconds.
    return std::chrono::time_point_cast<std::chrono::seconds>(Clock::now());
}

void VogController::SetNowForTests(std::optional<DateTime> now) {
    S().fixedNow = now;
}

engine::Rect VogController::SafeAreaOffset() {
    return S().safeAreaOffset;
}

void VogController::ResetForTests() {
    // Replacing the whole struct also drops every subscription. Fields of a living controller
    // stay, so its startedUp_ still keeps StartUp from running again.
    S() = Statics{};
}

// --- start-up ---

void VogController::Awake() {
    Singleton<VogController>::Awake();
    // The base call may leave this object marked for destruction; it must not go on to open the
    // store and start the kits.
    if (gameObject()->IsDestroying()) return;
    StartUp();
}

void VogController::StartUp() {
    if (startedUp_) return;
    startedUp_ = true;
    // The frame rate is the application's (60 frames per second by its configuration).

    if (securePrefsKey.empty() || securePrefsSerializeKey.empty()) {
        SecurePrefsSettings keys = SecurePrefsSettings::Load();
        // A key set before waking wins; the shipped settings fill in only the empty one.
        if (securePrefsKey.empty()) securePrefsKey = keys.key;
        if (securePrefsSerializeKey.empty()) securePrefsSerializeKey = keys.serializeKey;
    }
    // The keys have to be in place before LoadFile reads the save.
    SecurePrefs::Init(securePrefsKey, securePrefsSerializeKey);
    try {
        // A temporary file left by a write that never finished is ignored: the save itself is whole,
        // because it is only ever replaced by a rename.
        SecurePrefs::LoadFile(SaveFilePath());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error parsing save file: ") + e.what());
        // The next save would write over the damaged file: it is kept aside first, for the player's sake.
        if (auto kept = SecurePrefs::KeepDamagedFile(SaveFilePath(), std::chrono::system_clock::now()))
            engine::Log::Error("The save file that could not be read is kept as " + kept->string());
    }
    // Set after a failed read too, so that the run can still save; SaveProgress does nothing until
    // this is true.
    isSecurePrefsLoaded_ = true;

    // The mute key alone decides whether defaults are needed. When it is missing, all three
    // switches are written, whatever the other two held.
    if (!SecurePrefs::HasKey(KeyMute)) {
        SecurePrefs::SetBool(KeyMute, false);
        SecurePrefs::SetBool(KeyMuteSfx, false);
        SecurePrefs::SetBool(KeyVibration, true);
    }
    if (IsMuted()) AudioManager::Instance()->MuteMusic();
    if (IsSFXMuted()) AudioManager::Instance()->MuteSFX();

    // Listeners can read the store here, and a remote variable they register finds its last stored
    // value. IsReady is still false at this point, and the launchers have not run.
    onSecurePrefsInitialized().Invoke();
    EnableInput();
    // The usage tracker keeps play-time records of its own that nothing in the game reads.
    VerboseLog("Tracker.InitializeSession");

    for (const auto& launcher : launchers)
        if (launcher) launcher->Launch();
    // Every module has run: the launcher's progress is complete.
    VerboseLog("EzLauncher.onProgress");

    // Made after the launchers, so a TriggerTaptic call from one of them finds no manager and does
    // nothing.
    hapticManager_ = std::make_unique<HapticManager>();

    // Read before the publisher kit is asked, because OnPublisherKitInitialized gives up when the
    // token is empty.
    appToken_ = VogSettings::Load().appToken;
    PublisherKit* publisher = PublisherKit::Instance();
    if (publisher->IsInitialized())
        OnPublisherKitInitialized();
    else
        // Through a handle: the kit may outlive a controller that is destroyed early (tests).
        publisher->onInitialized().Subscribe([self = engine::Handle<VogController>(this)] {
            if (VogController* controller = self.Get()) controller->OnPublisherKitInitialized();
        });

    // Means that this sequence has finished, not that the kits are up: the publisher kit may still
    // be pending, and the ad mediation is only checked from Update.
    S().isReady = true;
}

void VogController::OnPublisherKitInitialized() {
    // The flag is run-wide, so a second notification or a second controller does not start
    // attribution again. Without a token the social kit is not initialised here either.
    if (appToken_.empty() || S().isAttributionInitialized) return;
    SocialKit::Initialize();
    AttributionKit::Config config;
    config.appToken = appToken_;
    config.environment = AttributionKit::Environment::Production;
    config.logLevel = AttributionKit::LogLevel::Info;
    config.sendInBackground = true;
    AttributionKit::Start(config);
    S().isAttributionInitialized = true;
    engine::Log::Info("Tarskkit Initialized");
}

// --- per frame ---

void VogController::Update() {
    AdMediationKit* ads = AdMediationKit::Instance();
    // Polled each frame; the first frame that finds the kit up does the work, and the flag keeps
    // later frames out.
    if (!isAdKitInitialized_ && ads->IsInitialized()) {
        isAdKitInitialized_ = true;
        VerboseLog("Ad mediation initialized");
        // Covers only the variables registered by now. One added later keeps its stored or default
        // value, since Update does not load again.
        RemoteVars::Load([](const std::string& id, const std::string& current) {
            return AdMediationKit::Instance()->GetRemoteVariable(id, current);
        });
        // Raised after Load, so listeners read the refreshed values.
        onRemoteVarsUpdated().Invoke();
        VerboseLog("onRemoteVarsUpdated");
    }
    UpdateBanner();
}

void VogController::UpdateBanner() {
    if (!(AdMediationKit::Instance()->IsBannerShowing() || bannerSimulation)) {
        // Zeroed on each frame without a banner, so the reserved space is given back as soon as
        // the banner goes.
        S().safeAreaOffset = {};
        return;
    }
    // The height is taken once, on the first frame with a banner, and reused for the rest of this
    // controller's life.
    if (!screenHeightMeasured_) {
        screenHeightMeasured_ = true;
        // The device's own display when there is one; the reported screen height otherwise.
        int h = engine::PlatformServices::Native() ? engine::PlatformServices::Display().height : 0;
        jniScreenHeight_ = h > 0 ? static_cast<float>(h) : static_cast<float>(engine::Screen::Height());
    }
    float b = BannerHeightPx(jniScreenHeight_, Dpi());
    S().safeAreaOffset = {0.0f, b, 0.0f, -b};
}

// Turns the height into dp to choose the banner size, then turns that size back into pixels. At
// 480 dpi, 1920 px is 640 dp, so the banner is 50 dp or 150 px; at 320 dpi, 2560 px is 1280 dp, so
// it is 90 dp or 180 px. Exactly 720 dp still gives 50 dp.
float VogController::BannerHeightPx(float screenHeightPx, float dpi) {
    // Written as a negation so that NaN takes the default as well as zero and negative values. At
    // 160 dpi one dp is one pixel.
    if (!(dpi > 0.0f)) dpi = 160.0f;
    float dp = screenHeightPx * 160.0f / dpi > 720.0f ? 90.0f : 50.0f;
    return dpi / 160.0f * dp;
}

// --- saving ---

void VogController::OnApplicationPause(bool paused) {
    // Coming back from a pause saves nothing.
    if (paused && isSecurePrefsLoaded_) SaveProgress();
}

void VogController::SaveProgress() {
    // Saving before the store was opened would write a store that lacks the player's data over the
    // good save.
    if (!isSecurePrefsLoaded_) return;
    // Lets listeners put their latest values into the store before it is written. It stands
    // outside the try block, so an exception from a listener is not caught here.
    onBeforeSaveProgress().Invoke();
    try {
        SecurePrefs::SaveFile(SaveFilePath());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while saving data: ") + e.what());
    }
}

std::string VogController::PersistentDataPath() const {
    engine::SettingsFile& settings = engine::SettingsFile::Default();
    // The plain settings live in the data folder itself; when that folder was moved (a flag, a test), they
    // are the ones of the new folder.
    std::string file = engine::AppPaths::PersistentData() + "/settings.cfg";
    // The settings are loaded again only when their path changes; otherwise each call uses what is
    // already in memory.
    if (settings.Path() != file) {
        settings.SetPath(file);
        settings.Load();
    }
    std::string stored = settings.GetString(KeyPersistentDataPath);
    // A stored folder that is gone (the data was moved) would send every save into nothing: it is
    // replaced by the current one.
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be checked counts as gone.
    if (!stored.empty() && std::filesystem::is_directory(stored, ec)) return stored;
    std::string path = engine::AppPaths::PersistentData();
    // Remembered at once, so the next call finds an existing folder and returns above.
    settings.SetString(KeyPersistentDataPath, path);
    settings.Save();
    return path;
}

std::string VogController::SaveFilePath() const {
    // The file name should stay relative: joining an absolute path with this operator discards the
    // folder before it.
    return (std::filesystem::path(PersistentDataPath()) / securePrefsFilename).string();
}

// --- switches ---

bool VogController::IsMuted() const {
    return SecurePrefs::GetBool(KeyMute);
}
bool VogController::IsSFXMuted() const {
    return SecurePrefs::GetBool(KeyMuteSfx);
}
bool VogController::IsVibrationEnabled() const {
    return SecurePrefs::GetBool(KeyVibration);
}

void VogController::ToggleMuteMusic() {
    // The stored switch is flipped first and then read back, so the sound follows what the store
    // holds.
    SecurePrefs::SetBool(KeyMute, !IsMuted());
    if (IsMuted())
        AudioManager::Instance()->MuteMusic();
    else
        AudioManager::Instance()->UnmuteMusic();
}

void VogController::ToggleMuteSFX() {
    SecurePrefs::SetBool(KeyMuteSfx, !IsSFXMuted());
    if (IsSFXMuted())
        AudioManager::Instance()->MuteSFX();
    else
        AudioManager::Instance()->UnmuteSFX();
}

void VogController::ToggleVibration() {
    // Nothing else has to be told: Vibrate and TriggerTaptic read the switch on each call.
    SecurePrefs::SetBool(KeyVibration, !IsVibrationEnabled());
}

// --- input ---

engine::GameObject* VogController::InputBlocker() {
    // The handle is empty before the first use and after the object is gone; in both cases a new
    // blocker is built below.
    if (engine::GameObject* blocker = inputBlocker_.Get()) return blocker;
    // A clear full-screen target on a canvas of its own above every game screen: it swallows every touch
    // while active.
    engine::RectTransform* rt = engine::RectTransform::CreateObject("InputBlocker", transform());
    engine::GameObject* go = rt->gameObject();
    auto* canvas = go->AddComponent<engine::Canvas>();
    // The order has to stay above those of the game screens, or their controls would take the
    // touches first.
    canvas->SetSortingOrder(InputBlockerSortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    auto* target = go->AddComponent<engine::Graphic>();
    target->SetColor(engine::Color::Clear());
    target->SetRaycastTarget(true);
    inputBlocker_ = go;
    // The active state is left to the callers: EnableInput and DisableInput set it right after
    // getting the object.
    return go;
}

void VogController::EnableInput() {
    InputBlocker()->SetActive(false);
}
void VogController::DisableInput() {
    InputBlocker()->SetActive(true);
}

bool VogController::IsInputEnabled() const {
    engine::GameObject* blocker = inputBlocker_.Get();
    // Without a blocker nothing holds touches back, so input counts as enabled. Asking does not
    // create one.
    return !blocker || !blocker->ActiveSelf();
}

// --- feedback ---

void VogController::Vibrate() {
    if (IsVibrationEnabled()) engine::PlatformServices::Vibrate();
}

void VogController::TriggerTaptic(float power) {
    // The manager is missing until StartUp has made it, so an early tick is dropped.
    if (hapticManager_ && IsVibrationEnabled()) hapticManager_->Execute(power);
}

void VogController::PlayClickSound() {
    if (soundClick) AudioManager::Instance()->Play(soundClick, true);
}

// --- screen ---

float VogController::Dpi() const {
    float dpi = engine::Screen::Dpi();
    // Unknown density falls back to 160, the same value BannerHeightPx uses. The result is
    // therefore positive, and the methods that divide by it need no check.
    return dpi > 0.0f ? dpi : 160.0f;
}

float VogController::DpToPx(float dp) const {
    // At 480 dpi, 48 dp is 144 px; PxToDp is the inverse and takes 144 px back to 48 dp.
    return dp * Dpi() / 160.0f;
}
float VogController::PxToDp(float px) const {
    return px * 160.0f / Dpi();
}

// The diagonal by Pythagoras: 1600 x 2560 px at 320 dpi is 5 x 8 inches, about 9.4, which IsTablet
// accepts; 1080 x 1920 at 480 dpi is 2.25 x 4 inches, about 4.6, which it does not.
float VogController::ScreenSizeInInches() const {
    float w = static_cast<float>(engine::Screen::Width()) / Dpi();
    float h = static_cast<float>(engine::Screen::Height()) / Dpi();
    return std::sqrt(w * w + h * h);
}

bool VogController::IsTablet() const {
    return ScreenSizeInInches() >= 7.0f;
}

int VogController::GetAndroidAPILevel() const {
    return ParseAndroidAPILevel(engine::PlatformServices::OperatingSystem());
}

// Takes three characters after the first dash, trims them and reads a signed integer. In "API-33
// (x)" they are "33 ", which gives 33.
int VogController::ParseAndroidAPILevel(std::string_view osText) {
    size_t dash = osText.find('-');
    // All three characters must exist: "API-33" has its dash at 3 and a size of 6, so 7 > 6 and
    // the result is 0.
    if (dash == std::string_view::npos || dash + 4 > osText.size()) return 0;
    std::string_view part = osText.substr(dash + 1, 3);
    size_t b = part.find_first_not_of(" \t");
    if (b == std::string_view::npos) return 0;
    size_t e = part.find_last_not_of(" \t");
    part = part.substr(b, e - b + 1);
    size_t i = 0;
    bool negative = false;
    if (part[0] == '-' || part[0] == '+') {
        negative = part[0] == '-';
        i = 1;
    }
    // A sign with no digit after it is not a number.
    if (i >= part.size()) return 0;
    int value = 0;
    for (; i < part.size(); ++i) {
        // One character that is not a digit rejects the whole part, including a blank in the
        // middle: "9 (" gives 0.
        if (part[i] < '0' || part[i] > '9') return 0;
        // Cannot overflow, as at most three digits reach this step.
        value = value * 10 + (part[i] - '0');
    }
    return negative ? -value : value;
}

// --- remote events ---

void VogController::ScheduleRemoteEvent(const std::string& eventName, int64_t startTest, int64_t finishTest) {
    // The given times are only defaults: a stored value wins now and a remote one may replace it
    // later. For "Sale" the ids are "SaleStart" and "SaleFinish". Scheduling the same name twice
    // logs errors and keeps the first registration.
    RemoteVars::Add<int64_t>(eventName + "Start", startTest);
    RemoteVars::Add<int64_t>(eventName + "Finish", finishTest);
}

VogController::DateTime VogController::GetRemoteEventStartDate(const std::string& eventName) const {
    // Both dates of an unnamed event are the zero date, so it is inactive at any present time and
    // has no time left.
    if (eventName.empty()) return ZeroDate();
    // An event that was not scheduled reads as 0, which is UnixDate, and the missing variable is
    // logged on each call.
    return UnixDate + std::chrono::seconds(RemoteVars::Get<int64_t>(eventName + "Start"));
}

VogController::DateTime VogController::GetRemoteEventExpiredDate(const std::string& eventName) const {
    if (eventName.empty()) return ZeroDate();
    return UnixDate + std::chrono::seconds(RemoteVars::Get<int64_t>(eventName + "Finish"));
}

bool VogController::IsRemoteEventActive(const std::string& eventName) const {
    return IsRemoteEventActive(eventName, Now());
}

bool VogController::IsRemoteEventActive(const std::string& eventName, DateTime now) const {
    // Both ends are included: with start 100 and finish 200, the event is still active at 200,
    // although its remaining time is then zero.
    return GetRemoteEventStartDate(eventName) <= now && now <= GetRemoteEventExpiredDate(eventName);
}

VogController::TimeSpan VogController::GetRemoteEventDuration(const std::string& eventName) const {
    return GetRemoteEventDuration(eventName, Now());
}

VogController::TimeSpan VogController::GetRemoteEventDuration(const std::string& eventName,
                                                              DateTime now) const {
    // Counts to the finish even before the event starts: with start 1000, finish 4600 and now 400,
    // the result is 4200 seconds. After the finish it is held at zero.
    TimeSpan left = GetRemoteEventExpiredDate(eventName) - now;
    return left > TimeSpan::zero() ? left : TimeSpan::zero();
}

// --- rate us, log ---

void VogController::ShowRateUs(const std::string& urlOrAppId, const std::string& title,
                               const std::string& message, const std::string& rateUs,
                               const std::string& decline, const std::string& remind,
                               std::function<void()> rateUsCallback, std::function<void()> declineCallback,
                               std::function<void()> remindCallback, std::function<void()> dismissCallback) {
    // A full https link is taken as it is; anything else is an app id, encoded into the store's details
    // link so that it cannot change the link's shape.
    std::string link =
        urlOrAppId.rfind("https://", 0) == 0 ? urlOrAppId : StoreDetailsLink + PercentEncode(urlOrAppId);
    // The lambda refers to link and the callbacks by reference, so the answer has to arrive before
    // this function returns.
    engine::PlatformServices::ShowMessageBox(title, message, {rateUs, decline, remind}, [&](int answer) {
        // The numbers follow the order of the button list above: 0 is rateUs, 1 is decline and 2
        // is remind. Changing that order means changing these cases.
        switch (answer) {
            case 0:
                engine::PlatformServices::OpenUrl(link);
                // Runs after the link was opened. Each callback is tested first, because calling
                // an empty std::function throws.
                if (rateUsCallback) rateUsCallback();
                break;
            case 1:
                if (declineCallback) declineCallback();
                break;
            case 2:
                if (remindCallback) remindCallback();
                break;
            // Any other number counts as closing the box without an answer.
            default:
                if (dismissCallback) dismissCallback();
                break;
        }
    });
}

void VogController::VerboseLog(std::string_view message) const {
    if (verboseLog) engine::Log::Info(message);
}

}  // namespace brimful
