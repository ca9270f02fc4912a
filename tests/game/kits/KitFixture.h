/*
 * Gives each kit test a run of its own: a private data folder, the source tree's content folder as
 * assets, no configuration from the environment, and reset static state. The constructor prepares
 * all of it before a derived fixture or test body runs, and the destructor ends the engine before
 * it takes the rest away. Much of this state belongs to the process and not to the engine, so both
 * ends call ResetStatics.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTest.h"
#include "engine/core/Screen.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlatformServices.h"
#include "game/kits/AnalyticsKit.h"
#include "game/kits/KitLog.h"
#include "game/kits/SocialKit.h"
#include "game/services/RemoteVars.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"

namespace kittest {

// A fresh headless engine with its own empty data folder, the shipped settings (content/) as the assets
// folder and every run-wide piece of the kits and services forgotten.
class KitFixture : public enginetest::EngineTest {
protected:
    explicit KitFixture(double frameSeconds = 0.02) : EngineTest(frameSeconds) {
        static int counter = 0;
        // The process id separates test programs running side by side, and the counter separates
        // fixtures within one: the first in process 812 uses brimful_kits_812_1.
        dir_ = std::filesystem::temp_directory_path() /
               ("brimful_kits_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const char* v : {"BRIMFUL_AD_SETTINGS", "BRIMFUL_SERVICES_SETTINGS",
                              "BRIMFUL_ATTRIBUTION_APP_TOKEN", "BRIMFUL_SECURE_PREFS_SETTINGS",
                              "BRIMFUL_SECURE_PREFS_KEY", "BRIMFUL_SECURE_PREFS_SERIALIZE_KEY"})
            ::unsetenv(v);
        engine::AppPaths::SetPersistentData(dir_.string());
        engine::AppPaths::SetStreamingAssets(std::string(BRIMFUL_SOURCE_DIR) + "/content");
        ResetStatics();
    }
    ~KitFixture() override {
        // Must come first, so that the engine's objects are torn down while their folders and
        // statics are still in place.
        engine_.reset();
        ResetStatics();
        engine::AppPaths::SetPersistentData("");
        engine::AppPaths::SetStreamingAssets("");
        std::error_code ec;
        // With an error code the removal reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(dir_, ec);
    }

    static void ResetStatics() {
        brimful::SecurePrefs::Reset();
        brimful::RemoteVars::Clear();
        brimful::VogController::ResetForTests();
        brimful::KitLog::Clear();
        brimful::AnalyticsKit::Reset();
        brimful::SocialKit::Reset();
        engine::PlatformServices::ClearRecords();
        engine::Screen::Set(540, 960, 160.0f);
    }

    // Writes a text file below the data folder.
    void WriteData(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
};

}  // namespace kittest
