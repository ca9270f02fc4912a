#pragma once

#include <filesystem>
#include <string>

namespace brimful {

// The store's two cipher keys, chosen per build. They ship in a settings file beside the assets
// ("settings/secure_prefs.json" below the streaming-assets folder, copied there by the build from
// content/settings) and never appear in the code.
struct SecurePrefsSettings {
    // Key of the value cipher ("securePrefsKey").
    std::string key;
    // Key of the file cipher ("securePrefsSerializeKey").
    std::string serializeKey;

    // The settings file below the streaming-assets folder.
    static constexpr const char* RelativePath = "settings/secure_prefs.json";
    // Environment overrides: another settings file, and each key on its own (they win over the file).
    static constexpr const char* FileVariable = "BRIMFUL_SECURE_PREFS_SETTINGS";
    static constexpr const char* KeyVariable = "BRIMFUL_SECURE_PREFS_KEY";
    static constexpr const char* SerializeKeyVariable = "BRIMFUL_SECURE_PREFS_SERIALIZE_KEY";

    // Reads the settings file ($BRIMFUL_SECURE_PREFS_SETTINGS, else the shipped one), then applies the key
    // variables. A missing or malformed file is logged; keys it could not give stay empty unless a
    // variable sets them (SecurePrefs.Init then refuses them).
    static SecurePrefsSettings Load();
    // Reads one settings file (no environment), logging a missing or malformed file.
    static SecurePrefsSettings LoadFrom(const std::filesystem::path& file);
};

}  // namespace brimful
