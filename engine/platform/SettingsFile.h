#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// A plain key-value settings file for the few values kept outside the enciphered store: "key=value"
// lines, blanks around keys and values ignored, lines starting with '#' are comments. Saving writes a
// temporary file beside the real one and renames it over, so a crash never leaves half a file.
class SettingsFile {
public:
    explicit SettingsFile(std::string path = {});

    // The app's settings file: "settings.cfg" in the persistent data folder, loaded on first use.
    static SettingsFile& Default();

    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    // Reads the file, replacing what is held. A missing file reads as empty (true); lines without '='
    // are skipped with a warning; an unreadable file gives an error line and false.
    bool Load();
    // Writes every value, keys in order. An error line and false when it cannot be written.
    bool Save() const;

    bool Has(std::string_view key) const { return values_.count(std::string(key)) > 0; }
    // Typed reads: the default when the key is absent or its text is not of the type.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", any case.
    bool GetBool(std::string_view key, bool fallback = false) const;

    // Typed writes (kept in memory until Save). Keys with '=', '#' at the start or line breaks, and
    // values with line breaks, are refused with an error line.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void Remove(std::string_view key) { values_.erase(std::string(key)); }
    void Clear() { values_.clear(); }
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
