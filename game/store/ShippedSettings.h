#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace brimful {

// Reading the small settings files that ship with the game (JSON objects of texts in the assets folder's
// "settings"), each of which the environment can replace or override.
class ShippedSettings {
public:
    // An environment variable's value, or null when it is unset or empty.
    static const char* Env(const char* name);
    // The file named by the variable fileVariable when it is set, else relativePath in the assets folder.
    static std::filesystem::path File(const char* fileVariable, const char* relativePath);
    // The file as a JSON object; none, with an error line starting with `what` ("Store settings"), when
    // it is missing or not an object.
    static std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file,
                                                    const std::string& what);
    // Copies the text field `name` of object into `into`. False, with an error line, when it is absent or
    // not a text. The value itself is never logged: these texts are keys and tokens.
    static bool ReadText(const nlohmann::json& object, const char* name, const std::string& what,
                         const std::filesystem::path& file, std::string& into);
};

}  // namespace brimful
