#pragma once

#include <filesystem>
#include <string>

namespace brimful {

// Build settings of the services controller that stay out of the code: the attribution kit's app token
// (12 lowercase letters and digits). Shipped in "settings/services.json" below the streaming-assets
// folder (copied there by the build from content/settings); the environment may name another file or
// give the token itself.
struct VogSettings {
    // The attribution kit's app token ("attributionAppToken"); empty when not configured, and then the
    // attribution kit is not started.
    std::string appToken;

    static constexpr const char* RelativePath = "settings/services.json";
    static constexpr const char* FileVariable = "BRIMFUL_SERVICES_SETTINGS";
    static constexpr const char* AppTokenVariable = "BRIMFUL_ATTRIBUTION_APP_TOKEN";

    // Reads $BRIMFUL_SERVICES_SETTINGS, else the shipped file, then applies $BRIMFUL_ATTRIBUTION_APP_TOKEN.
    // A missing or malformed file, or a token that is not 12 lowercase letters and digits, is logged and
    // gives an empty token.
    static VogSettings Load();
    static VogSettings LoadFrom(const std::filesystem::path& file);
    // Whether a token has the form the attribution kit takes.
    static bool IsValidAppToken(const std::string& token);
};

}  // namespace brimful
