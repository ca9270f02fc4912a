/*
 * Works out the two folders afresh on each call, taking the first source that gives a non-empty
 * path. The setters only store file-level strings, so a new override reaches later calls, not
 * paths already handed out. Only the data folder is created.
 */
#include "engine/platform/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string gDataOverride;
std::string gAssetsOverride;

// Unset and empty variables both come back empty, so callers fall through alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}
}  // namespace

std::string AppPaths::PersistentData() {
    std::string dir = gDataOverride;
    if (dir.empty()) dir = Env("BRIMFUL_DATA_DIR");
    if (dir.empty()) {
        std::string xdg = Env("XDG_DATA_HOME");
        if (xdg.empty()) {
            std::string home = Env("HOME");
            xdg = (home.empty() ? std::string(".") : home) + "/.local/share";
        }
        dir = xdg + "/brimful";
    }
    std::error_code ec;
    // An existing folder is no error; after a failure the path is still returned, so it does not
    // prove the folder exists.
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::Error("Cannot create the data folder " + dir + ": " + ec.message());
    return dir;
}

std::string AppPaths::StreamingAssets() {
    if (!gAssetsOverride.empty()) return gAssetsOverride;
    std::string env = Env("BRIMFUL_ASSETS_DIR");
    if (!env.empty()) return env;
#ifdef BRIMFUL_BUILD_ASSETS_DIR
    // Checked at run time, so a binary moved to a machine without this folder uses the one beside
    // it.
    if (std::filesystem::is_directory(BRIMFUL_BUILD_ASSETS_DIR)) return BRIMFUL_BUILD_ASSETS_DIR;
#endif
    return ExecutableDir() + "/assets";
}

void AppPaths::SetPersistentData(std::string dir) {
    gDataOverride = std::move(dir);
}
void AppPaths::SetStreamingAssets(std::string dir) {
    gAssetsOverride = std::move(dir);
}

}  // namespace engine
