/*
 * Gathers two key texts from environment variables and a JSON file, the environment winning for
 * each text separately. Load decides whether the file is needed and LoadFrom reads it; a missing
 * file or text is logged, not reported to the caller, and leaves the default in place.
 */
#include "game/app/SecurePrefsSettings.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace brimful {
namespace {
// An empty variable counts as unset, so the file still supplies that text.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

SecurePrefsSettings SecurePrefsSettings::LoadFrom(const std::filesystem::path& file) {
    SecurePrefsSettings out;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("Store settings not found: " + file.string());
        return out;
    }
    // The texts are never echoed: they are the keys.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // Parsing runs with exceptions off, so malformed text arrives here as a discarded value.
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("Store settings are not a JSON object: " + file.string());
        return out;
    }
    // One absent or non-string entry doesn't stop the other from loading.
    auto read = [&](const char* name, std::string& into) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_string())
            engine::Log::Error(std::string("Store settings lack the text \"") + name +
                               "\": " + file.string());
        else
            into = it->get<std::string>();
    };
    read("securePrefsKey", out.key);
    read("securePrefsSerializeKey", out.serializeKey);
    return out;
}

SecurePrefsSettings SecurePrefsSettings::Load() {
    const char* key = Env(KeyVariable);
    const char* serializeKey = Env(SerializeKeyVariable);
    SecurePrefsSettings out;
    // With both keys given by the environment the file is not needed at all.
    if (!key || !serializeKey) {
        const char* file = Env(FileVariable);
        out = LoadFrom(file ? std::filesystem::path(file)
                            : std::filesystem::path(engine::AppPaths::StreamingAssets()) / RelativePath);
    }
    // Must follow the file read, which replaces out whole: with only KeyVariable set, serializeKey
    // stays the file's.
    if (key) out.key = key;
    if (serializeKey) out.serializeKey = serializeKey;
    return out;
}

}  // namespace brimful
