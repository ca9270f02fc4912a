/*
 * Keeps one process-wide map from id to text and mirrors its changes into SecurePrefs. AddText has
 * to run before SetText, Find or Load can reach a variable, and it looks into the store at once,
 * so stored values are picked up only if the store was loaded earlier. SetText and Load change the
 * map and then write the same text to the store, while the typed templates convert values to and
 * from text around these calls.
 */
#include "game/services/RemoteVars.h"

#include <vector>

#include "game/store/SecurePrefs.h"

namespace brimful {

std::map<std::string, std::string, std::less<>>& RemoteVars::Vars() {
    static std::map<std::string, std::string, std::less<>> vars;
    return vars;
}

std::string RemoteVars::GetSecurePrefsKey(std::string_view id) {
    return "RemoteVars_" + std::string(id);
}

void RemoteVars::AddText(std::string_view id, std::string text) {
    auto& vars = Vars();
    if (vars.find(id) != vars.end()) {
        engine::Log::Error("RemoteVars " + std::string(id) + " is already registered.");
        return;
    }
    // The last known value wins over the default, so a remote change holds from the next start on.
    std::string key = GetSecurePrefsKey(id);
    if (SecurePrefs::HasKey(key)) text = SecurePrefs::GetString(key);
    vars.emplace(std::string(id), std::move(text));
}

bool RemoteVars::Has(std::string_view id) {
    return Vars().find(id) != Vars().end();
}

const std::string* RemoteVars::Find(std::string_view id) {
    auto it = Vars().find(id);
    if (it == Vars().end()) {
        engine::Log::Error("RemoteVars " + std::string(id) + " does not exist.");
        return nullptr;
    }
    // Points into the map, so it stays valid until that entry is erased; Clear ends it, while
    // adding other ids does not.
    return &it->second;
}

void RemoteVars::SetText(std::string_view id, std::string text) {
    auto it = Vars().find(id);
    if (it == Vars().end()) {
        engine::Log::Error("RemoteVars " + std::string(id) + " does not exist.");
        return;
    }
    it->second = std::move(text);
    SecurePrefs::SetString(GetSecurePrefsKey(id), it->second);
}

void RemoteVars::Load(const Reader& reader) {
    if (!SecurePrefs::IsInitialized()) {
        engine::Log::Error("RemoteVars requires SecurePrefs to be initialized.");
        return;
    }
    if (!reader) return;
    // Over a copy of the ids: the reader may register or change variables while this walks.
    std::vector<std::string> ids;
    for (const auto& [id, value] : Vars())
        ids.push_back(id);
    for (const std::string& id : ids) {
        auto it = Vars().find(id);
        if (it == Vars().end()) continue;
        // A reader that has nothing new can return the current value it was given; the same text
        // is then simply stored again.
        std::string value = reader(id, it->second);
        // Looked up again: the reader may have changed the map.
        it = Vars().find(id);
        if (it == Vars().end()) continue;
        it->second = std::move(value);
        SecurePrefs::SetString(GetSecurePrefsKey(id), it->second);
    }
}

void RemoteVars::Clear() {
    Vars().clear();
}

std::string_view RemoteVars::Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(blanks);
    // For " 42\n", b is 1 and e is 2, so the length is 2 and the view is "42". It refers to the
    // caller's characters and must not outlive them.
    return s.substr(b, e - b + 1);
}

void RemoteVars::BadText(std::string_view id, const std::string& text) {
    engine::Log::Error("RemoteVars " + std::string(id) + " holds \"" + text +
                       "\", which is not of the asked type.");
}

}  // namespace brimful
