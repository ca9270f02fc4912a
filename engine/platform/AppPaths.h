#pragma once

#include <string>

namespace engine {

// The app's folders: where lasting data is written (the save file, logs, analytics) and where the
// read-only streaming assets live (level files, sounds, pictures).
class AppPaths {
public:
    // The persistent data folder: the override if set, else $BRIMFUL_DATA_DIR, else
    // $XDG_DATA_HOME/brimful (default ~/.local/share/brimful). Created on first use.
    static std::string PersistentData();
    // The streaming assets folder: the override if set, else $BRIMFUL_ASSETS_DIR, else the build's
    // assets folder (compiled in), else "assets" beside the executable.
    static std::string StreamingAssets();

    // Overrides (flags and tests); an empty text removes the override.
    static void SetPersistentData(std::string dir);
    static void SetStreamingAssets(std::string dir);
};

}  // namespace engine
