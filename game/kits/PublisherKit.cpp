/*
 * Brings the kit from waking to initialised and answers questions about remote values. Awake notes
 * the time and loads the remote file, Update waits out the delay, and Initialize then starts the
 * ad mediation, raises the event and drains the queued hooks, in that order. The remote readers
 * look into the one parsed document, so a reload changes what they return. The tracking methods
 * only pass events on to KitLog and do not depend on the kit being initialised.
 */
#include "game/kits/PublisherKit.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/platform/AppPaths.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/KitLog.h"

namespace brimful {
namespace {
constexpr const char* Kit = "Publisher";
}

void PublisherKit::Awake() {
    Singleton<PublisherKit>::Awake();
    // When the base Awake leaves this object being destroyed, it must neither start the clock nor
    // read the file.
    if (gameObject()->IsDestroying()) return;
    // The initialisation delay is measured from here, in unscaled time, so a changed time scale
    // does not stretch it.
    aliveSince_ = engine::Time::UnscaledTime();
    ReloadRemoteConfig();
}

// The old values are dropped first, so a missing, too deep or malformed file leaves an empty
// object and not the previous configuration. References handed out by RemotePlayerConfig point
// into remote_ and must not be kept across this call.
void PublisherKit::ReloadRemoteConfig() {
    remote_ = nlohmann::json::object();
    std::filesystem::path file = std::filesystem::path(engine::AppPaths::PersistentData()) / RemoteConfigFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no remote values: every default stays
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Values of the file are read by name a level or two deep; text nested deeper is refused unparsed.
    if (!engine::Json::WithinDepth(text)) {
        engine::Log::Error("Remote configuration is nested deeper than " +
                           std::to_string(engine::Json::MaxDepth) + " levels: " + file.string());
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Remote configuration is not a JSON object: " + file.string());
        return;
    }
    remote_ = std::move(j);
}

void PublisherKit::Update() {
    if (initialized_) return;
    // Chosen anew on each frame until initialised, so a delay set after Awake still counts. With a
    // delay of 0.5 and a start at 12.0, the first frame at 12.5 or later initialises; with 0 the
    // first Update does.
    float delay = delay_ >= 0.0f ? delay_ : AdMediationKit::Instance()->Settings().initializeSeconds;
    if (engine::Time::UnscaledTime() - aliveSince_ >= delay) Initialize();
}

void PublisherKit::InitializeNow() {
    if (!initialized_) Initialize();
}

void PublisherKit::Initialize() {
    // Set before anything is called out to, so a listener or hook that calls InitializeNow does
    // not start a second round.
    initialized_ = true;
    KitLog::Write(Kit, "initialized");
    AdMediationKit::Instance()->Initialize();
    onInitialized_.Invoke();
    // Hooks may add hooks; each runs once.
    while (!mediationHooks_.empty()) {
        // The batch is moved to a local first, because a hook that registers another would grow
        // the vector while it is being walked. The clear makes the moved-from vector surely empty,
        // and later additions form the next batch.
        auto hooks = std::move(mediationHooks_);
        mediationHooks_.clear();
        for (auto& hook : hooks)
            if (hook) hook();
    }
}

// An empty action is dropped. An action may run before this call returns, so the caller must have
// its own state ready.
void PublisherKit::OnAdMediationInitialized(std::function<void()> action) {
    if (!action) return;
    if (initialized_ && AdMediationKit::Instance()->IsInitialized())
        action();
    else
        mediationHooks_.push_back(std::move(action));
}

const nlohmann::json& PublisherKit::RemotePlayerConfig() const {
    // A lasting empty object lets the method return a reference even when playerConfig is missing
    // or is not an object.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = remote_.find("playerConfig");
    return it != remote_.end() && it->is_object() ? *it : empty;
}

// A missing field gives the default silently. An integer such as 7 is accepted as "7", while 1.5,
// true or null gives the default with an error line.
std::string PublisherKit::RemoteString(std::string_view field, std::string_view defaultValue) const {
    const nlohmann::json& config = RemotePlayerConfig();
    auto it = config.find(field);
    if (it == config.end()) return std::string(defaultValue);
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    engine::Log::Error("Remote configuration: \"" + std::string(field) + "\" is not a text");
    return std::string(defaultValue);
}

// Accepts an integer or a text that is wholly one, within 32 bits. 2147483648 falls through to the
// error line and the default, and so does a text that fails.
int32_t PublisherKit::RemoteInt(std::string_view field, int32_t defaultValue) const {
    const nlohmann::json& config = RemotePlayerConfig();
    auto it = config.find(field);
    if (it == config.end()) return defaultValue;
    if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    } else if (it->is_string()) {
        try {
            size_t used = 0;
            std::string s = it->get<std::string>();
            long long v = std::stoll(s, &used);
            // The count of used characters refuses trailing text: "12x" parses as 12 but uses 2 of
            // 3 characters. Texts such as "abc" make stoll throw, which is caught and ends in the
            // default.
            if (used == s.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        } catch (const std::exception&) {
        }
    }
    engine::Log::Error("Remote configuration: \"" + std::string(field) + "\" is not a 32-bit integer");
    return defaultValue;
}

// Sets out only when it returns true. The number 250 gives "250", true gives "True" and null gives
// an empty text; an object or array counts as not found, without an error line.
bool PublisherKit::FindRemoteVariable(std::string_view id, std::string& out) const {
    auto vars = remote_.find("variables");
    if (vars == remote_.end() || !vars->is_object()) return false;
    auto it = vars->find(id);
    if (it == vars->end()) return false;
    // Remote values are texts; numbers and switches written plainly in the file count as their text.
    if (it->is_string())
        out = it->get<std::string>();
    else if (it->is_boolean())
        out = it->get<bool>() ? "True" : "False";
    else if (it->is_number() || it->is_null())
        out = it->is_null() ? std::string() : it->dump();
    else
        return false;
    return true;
}

void PublisherKit::TrackGameStart() {
    KitLog::Write(Kit, "game_start");
}

void PublisherKit::TrackLevelStart(int32_t level, int32_t attempt) {
    KitLog::Write(Kit, "level_start", {{"level", level}, {"attempt", attempt}});
}

void PublisherKit::TrackLevelComplete(int32_t level, int32_t attempt) {
    KitLog::Write(Kit, "level_complete", {{"level", level}, {"attempt", attempt}});
}

void PublisherKit::TrackLevelFail(int32_t level, int32_t attempt) {
    KitLog::Write(Kit, "level_fail", {{"level", level}, {"attempt", attempt}});
}

void PublisherKit::TrackLevelRestart(int32_t level, int32_t attempt, int32_t score,
                                     const nlohmann::json& additionalData) {
    // The extra data sits under its own key, so its fields cannot overwrite level, attempt or
    // score.
    KitLog::Write(
        Kit, "level_restart",
        {{"level", level}, {"attempt", attempt}, {"score", score}, {"additionalData", additionalData}});
}

void PublisherKit::HideDebugOverlay() {
    // Only the call that actually hides the overlay is logged; repeated calls do nothing.
    if (!debugOverlay_) return;
    debugOverlay_ = false;
    KitLog::Write(Kit, "debug_overlay_hidden");
}

}  // namespace brimful
