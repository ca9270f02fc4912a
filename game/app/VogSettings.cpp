/*
 * Obtains the attribution app token, from an environment variable when that holds text and
 * otherwise from a JSON settings file. Load applies the format check to both sources, while
 * LoadFrom hands back the file's text unchecked. Nothing is thrown for a missing file or broken
 * JSON: the problem is logged and an empty token in the result marks the failure.
 */
#include "game/app/VogSettings.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace brimful {
namespace {
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to empty text counts as unset, so Load falls through to the file.
    return v && *v ? v : nullptr;
}
}  // namespace

bool VogSettings::IsValidAppToken(const std::string& token) {
    if (token.size() != 12) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

VogSettings VogSettings::LoadFrom(const std::filesystem::path& file) {
    VogSettings out;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("Services settings not found: " + file.string());
        return out;
    }
    // The false argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Services settings are not a JSON object: " + file.string());
        return out;
    }
    auto it = j.find("attributionAppToken");
    if (it == j.end() || !it->is_string()) {
        engine::Log::Error("Services settings lack the text \"attributionAppToken\": " + file.string());
        return out;
    }
    out.appToken = it->get<std::string>();
    return out;
}

VogSettings VogSettings::Load() {
    VogSettings out;
    if (const char* token = Env(AppTokenVariable)) {
        out.appToken = token;
    } else {
        const char* file = Env(FileVariable);
        out = LoadFrom(file ? std::filesystem::path(file)
                            : std::filesystem::path(engine::AppPaths::StreamingAssets()) / RelativePath);
    }
    // An empty token skips the check, so a failed load is not reported twice.
    if (!out.appToken.empty() && !IsValidAppToken(out.appToken)) {
        // The text itself is not echoed: a wrong value here is most likely some other secret pasted in.
        engine::Log::Error(
            "The attribution app token is not 12 lowercase letters and digits; attribution stays off.");
        out.appToken.clear();
    }
    return out;
}

}  // namespace brimful
