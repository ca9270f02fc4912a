/*
 * Fills an AdSettings from a JSON file, starting from the defaults and overwriting just the fields
 * that read well. Load picks the path and LoadFrom does the work; file problems and wrong field
 * types end in a log line, not in an exception for the caller.
 */
#include "game/kits/AdSettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AppPaths.h"

namespace brimful {
namespace {
// Assigns only after the conversion succeeds, so a field of the wrong type keeps its default and
// the remaining fields are still read. With "autoClose": "yes" the conversion throws, an error is
// logged and autoClose stays false.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& into, const std::filesystem::path& file) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
        into = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Log::Error(std::string("Ad settings: \"") + name + "\" has the wrong type in " +
                           file.string());
    }
}
void ReadBehaviour(const nlohmann::json& j, const char* name, AdSettings::Behaviour& into,
                   const std::filesystem::path& file) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_object()) {
        engine::Log::Error(std::string("Ad settings: \"") + name + "\" is not an object in " + file.string());
        return;
    }
    Read(*it, "ready", into.ready, file);
    Read(*it, "failToShow", into.failToShow, file);
    Read(*it, "closeEarly", into.closeEarly, file);
}
}  // namespace

AdSettings AdSettings::LoadFrom(const std::filesystem::path& file) {
    AdSettings out;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Info("Ad settings not found, using the defaults: " + file.string());
        return out;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Depth is checked on the raw text, before the parser builds a tree from it.
    if (!engine::Json::WithinDepth(text)) {
        engine::Log::Error("Ad settings are nested deeper than " + std::to_string(engine::Json::MaxDepth) +
                           " levels, using the defaults: " + file.string());
        return out;
    }
    // The last argument turns parse exceptions off; malformed or empty text gives a discarded
    // value, caught below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Ad settings are not a JSON object: " + file.string());
        return out;
    }
    ReadBehaviour(j, "rewarded", out.rewarded, file);
    ReadBehaviour(j, "interstitial", out.interstitial, file);
    Read(j, "countdownSeconds", out.countdownSeconds, file);
    Read(j, "autoClose", out.autoClose, file);
    Read(j, "initializeSeconds", out.initializeSeconds, file);
    Read(j, "bannerShowing", out.bannerShowing, file);
    Read(j, "networkName", out.networkName, file);
    return out;
}

AdSettings AdSettings::Load() {
    const char* env = std::getenv(FileVariable);
    // An empty variable counts as unset. One that names a missing file gives the defaults and does
    // not fall back to the shipped file.
    if (env && *env) return LoadFrom(env);
    return LoadFrom(std::filesystem::path(engine::AppPaths::StreamingAssets()) / RelativePath);
}

}  // namespace brimful
