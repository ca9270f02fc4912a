#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppPaths.h"
#include "game/app/AppController.h"
#include "game/app/ShellScenes.h"
#include "game/kits/AnalyticsKit.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "game/level/Chapter.h"
#include "game/level/GameController.h"
#include "game/level/Global.h"
#include "game/level/Level.h"
#include "game/level/LevelWriter.h"
#include "game/services/RemoteVars.h"
#include "game/services/VogController.h"
#include "game/services/WindowManager.h"
#include "game/store/SecurePrefs.h"
#include "game/store/SecurePrefsSettings.h"
#include "game/ui/UIMainMenuController.h"

namespace shelltest {

namespace fs = std::filesystem;

// The application scene and the game scene on a fresh headless engine, with a data folder and a
// streaming-assets folder of their own: the shipped settings and colour template, a main chapter of ten
// repeatable levels and empty level files (a level without items builds at once), and a click sound. Frames
// last 1/60 s.
class ShellTest : public enginetest::EngineTest {
protected:
    ShellTest() : enginetest::EngineTest(1.0 / 60.0) {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("brimful_shell_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::remove_all(root_);
        fs::create_directories(DataDir());
        fs::create_directories(AssetsDir() / "Levels" / "main");
        fs::copy(fs::path(BRIMFUL_SOURCE_DIR) / "content" / "settings", AssetsDir() / "settings",
                 fs::copy_options::recursive);
        // The menu's glass is filled with a colour of the colour template.
        fs::copy_file(fs::path(BRIMFUL_SOURCE_DIR) / "content" / "colors.json", AssetsDir() / "colors.json");
        // The services controller loads the click sound; any short shipped sound serves.
        fs::create_directories(AssetsDir() / "Sounds");
        fs::copy(fs::path(BRIMFUL_SOURCE_DIR) / "content" / "sounds" / "smile.wav",
                 AssetsDir() / "Sounds" / "click.wav");
        engine::AppPaths::SetPersistentData(DataDir().string());
        engine::AppPaths::SetStreamingAssets(AssetsDir().string());
        ResetRunState();
        chapter_.name = "main";
        chapter_.levelType = "main";
        chapter_.levelCount = 10;
        chapter_.repeatable = true;
        for (int i = 1; i <= chapter_.levelCount; ++i)
            WriteLevel(i, {});
    }
    ~ShellTest() override {
        engine_.reset();
        ResetRunState();
        engine::AppPaths::SetPersistentData({});
        engine::AppPaths::SetStreamingAssets({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Forgets what lives for the process: the store, the kits' records, the game's static fields.
    static void ResetRunState() {
        brimful::SecurePrefs::Reset();
        brimful::VogController::ResetForTests();
        brimful::AnalyticsKit::Reset();
        brimful::KitLog::Clear();
        brimful::RemoteVars::Clear();
        brimful::GameController::ResetStatics();
        brimful::WindowManager::Reset();
    }

    fs::path DataDir() const { return root_ / "data"; }
    fs::path AssetsDir() const { return root_ / "assets"; }
    fs::path SavePath() const { return DataDir() / "save.dat"; }

    void WriteLevel(int level, const std::vector<brimful::LevelRecord>& records) {
        std::vector<uint8_t> bytes = brimful::LevelWriter::Encode(records);
        std::ofstream out(AssetsDir() / "Levels" / "main" / ("level_" + std::to_string(level) + ".txt"),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Writes a save file as an earlier run would have left it: fill sets up the store.
    void WriteSave(const std::function<void()>& fill) {
        brimful::SecurePrefsSettings keys =
            brimful::SecurePrefsSettings::LoadFrom(AssetsDir() / brimful::SecurePrefsSettings::RelativePath);
        ASSERT_TRUE(brimful::SecurePrefs::Init(keys.key, keys.serializeKey));
        fill();
        ASSERT_TRUE(brimful::SecurePrefs::SaveFile(SavePath()));
        brimful::SecurePrefs::Reset();
    }

    // The save of a player who has won level 1 and has level 2 selected, whose next start opens on the
    // main menu.
    void WriteWonLevelOne() {
        WriteSave([] {
            brimful::Level::Complete(1, 1.0f, 0.0f);
            brimful::Level::Select(2);
        });
    }

    // The remote configuration the publisher kit reads.
    void WriteRemoteConfig(const std::string& json) {
        std::ofstream(DataDir() / "remote_config.json") << json;
    }

    // Registers the scenes (with the test chapter) and builds the application scene; no frame runs yet.
    // Templates a test registers in RegisterTemplates replace the game's.
    virtual void RegisterTemplates() {}
    void LoadApp() {
        brimful::ShellScenes::Options options;
        options.mainChapter = &chapter_;
        options.bgm = engine::AudioClip::Silent("bgm", 10.0f);
        brimful::ShellScenes::Register(E(), options);
        RegisterTemplates();
        ASSERT_NE(E().LoadScene(brimful::ShellScenes::AppScene), nullptr);
        ASSERT_NE(App(), nullptr);
    }
    // Runs frames until the start routine is over (at most 5 s).
    void RunStartUp() {
        for (int i = 0; i < 300 && !App()->IsStarted(); ++i)
            Frames(1);
        ASSERT_TRUE(App()->IsStarted());
    }
    // Builds the application scene, brings the publisher kit up at once, runs the start routine and half a
    // second more (the menu, or the first level, is then showing).
    void StartApp() {
        LoadApp();
        brimful::PublisherKit::Instance()->InitializeNow();
        RunStartUp();
        Frames(30);
    }
    // Runs frames until cond holds, at most maxFrames; whether it held.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            Frames(1);
        }
        return cond();
    }
    // Runs frames until a game scene has run its build (at most 10 s); whether one did.
    bool WaitForGame() {
        if (!RunUntil([] { return brimful::GameController::Instance() != nullptr; })) return false;
        Frames(1);
        return true;
    }
    bool GameLoaded() const { return engine_->GetSceneByName(brimful::Global::SceneGame) != nullptr; }

    brimful::AppController* App() const { return brimful::AppController::Instance(); }
    brimful::UIMainMenuController* Menu() const { return App()->menuController.Get(); }

    fs::path root_;
    brimful::Chapter chapter_;
};

}  // namespace shelltest
