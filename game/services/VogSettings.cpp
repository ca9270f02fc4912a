/*
 * Finds the attribution token in the environment or a settings file and lets only a well-formed
 * one through. LoadFrom returns the file's text unchecked; the form check and its error line are
 * in Load.
 */
#include "game/services/VogSettings.h"

#include "engine/core/Log.h"
#include "game/store/ShippedSettings.h"

namespace brimful {

bool VogSettings::IsValidAppToken(const std::string& token) {
    if (token.size() != 12) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

VogSettings VogSettings::LoadFrom(const std::filesystem::path& file) {
    VogSettings out;
    if (auto j = ShippedSettings::ReadObject(file, "Services settings"))
        ShippedSettings::ReadText(*j, "attributionAppToken", "Services settings", file, out.appToken);
    return out;
}

VogSettings VogSettings::Load() {
    VogSettings out;
    // A token from the environment wins outright: the settings file is then not even opened.
    if (const char* token = ShippedSettings::Env(AppTokenVariable))
        out.appToken = token;
    else
        out = LoadFrom(ShippedSettings::File(FileVariable, RelativePath));
    // Empty means not configured, so it passes without an error line; IsValidAppToken alone would
    // reject it.
    if (!out.appToken.empty() && !IsValidAppToken(out.appToken)) {
        // The text itself is not echoed: a wrong value here is most likely some other secret pasted in.
        engine::Log::Error(
            "The attribution app token is not 12 lowercase letters and digits; attribution stays off.");
        out.appToken.clear();
    }
    return out;
}

}  // namespace brimful
