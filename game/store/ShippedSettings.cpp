/*
 * Locates a shipped JSON settings file and copies single texts out of it. A caller takes the path
 * from File, passes it to ReadObject and then calls ReadText for each field, as
 * SecurePrefsSettings does. A failed read comes back as an empty optional or false, with a log
 * line naming the file.
 */
#include "game/store/ShippedSettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AppPaths.h"

namespace brimful {

const char* ShippedSettings::Env(const char* name) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset, so it cannot blank out a key or replace the shipped path.
    return v && *v ? v : nullptr;
}

std::filesystem::path ShippedSettings::File(const char* fileVariable, const char* relativePath) {
    if (const char* file = Env(fileVariable)) return std::filesystem::path(file);
    return std::filesystem::path(engine::AppPaths::StreamingAssets()) / relativePath;
}

std::optional<nlohmann::json> ShippedSettings::ReadObject(const std::filesystem::path& file,
                                                          const std::string& what) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error(what + " not found: " + file.string());
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The files are flat objects of texts; one nested deeper is refused before it is parsed.
    if (!engine::Json::WithinDepth(text)) {
        engine::Log::Error(what + " are nested deeper than " + std::to_string(engine::Json::MaxDepth) +
                           " levels: " + file.string());
        return std::nullopt;
    }
    // With exceptions switched off, malformed text yields a discarded value, which the next test
    // turns into a log line. An empty file ends there too.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error(what + " are not a JSON object: " + file.string());
        return std::nullopt;
    }
    return j;
}

bool ShippedSettings::ReadText(const nlohmann::json& object, const char* name, const std::string& what,
                               const std::filesystem::path& file, std::string& into) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        engine::Log::Error(what + " lack the text \"" + name + "\": " + file.string());
        return false;
    }
    // Reached only for a text; on failure `into` keeps what the caller had in it.
    into = it->get<std::string>();
    return true;
}

}  // namespace brimful
