/*
 * Holds settings as text in a sorted map and moves the whole map to and from a file of lines. Load
 * replaces the map, the setters change only memory, and Save writes the map out, so comments and
 * skipped lines of a loaded file are not written back. The typed setters all go through SetString,
 * which keeps out text that Load would read back differently, and the typed getters parse the text
 * anew at each call.
 */
#include "engine/platform/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace engine {

namespace {

// The result points into the caller's text and is valid only as long as that text. The casts
// matter because isspace is undefined for negative char values, which bytes of UTF-8 text can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

SettingsFile& SettingsFile::Default() {
    // Runs once, on the first call, so the path is built from the data folder as it is then. The
    // result of Load is not looked at: after a failed read the settings start empty and the
    // getters give their fallbacks.
    static SettingsFile file = [] {
        SettingsFile f(AppPaths::PersistentData() + "/settings.cfg");
        f.Load();
        return f;
    }();
    return file;
}

bool SettingsFile::Load() {
    // Cleared before anything can fail, so a failed read leaves no values, not the old ones.
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return true;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the settings file " + path_);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Trimming also removes the '\r' that binary reading leaves at the end of lines from
        // Windows editors.
        std::string_view s = Trim(line);
        if (s.empty() || s.front() == '#') continue;
        size_t eq = s.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(s.substr(0, eq));
        // Covers both a line without '=' and one with nothing before it, such as "=5".
        if (key.empty()) {
            Log::Warning("Settings file " + path_ + " line " + std::to_string(number) +
                         " ignored: " + std::string(s));
            continue;
        }
        // Only the first '=' separates, so "a=b=c" stores "b=c" under "a". When a key occurs
        // twice, the later line wins.
        values_[std::string(key)] = std::string(Trim(s.substr(eq + 1)));
    }
    return true;
}

bool SettingsFile::Save() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path_);
    // A failure here is not checked, because opening the temporary file then fails and is reported
    // below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = path_ + ".tmp";
    std::ostringstream text;
    for (auto& [key, value] : values_)
        text << key << '=' << value << '\n';
    std::string bytes = text.str();

    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fflush hands the bytes to the system and fsync asks for them to reach the disk. Both must
    // come before the rename, or a crash could leave the real name on a file whose contents were
    // never stored.
    if (ok) ok = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    // Saved before fclose and the removal, which may change errno and hide why the write failed.
    int err = errno;
    // Closes the file after a failed write as well. A failing close counts as a failed save, since
    // write errors can surface this late.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        Log::Error("Cannot write the settings file " + temp + ": " + std::strerror(err));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // Logged before the removal, which overwrites ec.
        Log::Error("Cannot replace the settings file " + path_ + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string SettingsFile::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? std::string(fallback) : it->second;
}

int SettingsFile::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    const std::string& s = it->second;
    int value = 0;
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be an int: "1.5", "12 px" and a number out of range all give the
    // fallback, not a part of the value.
    return err == std::errc() && end == s.data() + s.size() ? value : fallback;
}

float SettingsFile::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    const std::string& s = it->second;
    float value = 0;
    // from_chars reads "." as the decimal point whatever the locale.
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    return err == std::errc() && end == s.data() + s.size() ? value : fallback;
}

bool SettingsFile::GetBool(std::string_view key, bool fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    std::string v = Lower(it->second);
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    return fallback;
}

void SettingsFile::SetString(std::string_view key, std::string_view value) {
    std::string_view k = Trim(key);
    // Each refused form would break the file: '=' would end the key early, a leading '#' would
    // turn the entry into a comment, and a line break would split it in two. The empty test comes
    // first because front() needs a character. The value is tested untrimmed, so even a trailing
    // line break refuses it.
    if (k.empty() || k.find('=') != std::string_view::npos || k.front() == '#' || HasLineBreak(k) ||
        HasLineBreak(value)) {
        Log::Error("Settings value refused: \"" + std::string(key) + "\"");
        return;
    }
    values_[std::string(k)] = std::string(Trim(value));
}

void SettingsFile::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void SettingsFile::SetFloat(std::string_view key, float value) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // with '.' in any locale, so 0.1f is stored as "0.1".
    auto [end, err] = std::to_chars(buf, buf + sizeof buf, value);
    SetString(key, err == std::errc() ? std::string_view(buf, end - buf) : std::string_view("0"));
}

void SettingsFile::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "true" : "false");
}

}  // namespace engine
