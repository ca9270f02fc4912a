#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AppPaths.h"
#include "game/app/GameTemplates.h"
#include "game/level/Stage.h"
#include "game/store/SecurePrefs.h"

namespace fuzzworld {

// The log stays quiet while fuzzing, since every rejected input writes an error line; BRIMFUL_FUZZ_LOG=1
// shows the lines (for looking at what one input does).
inline void QuietLog() {
    const char* show = std::getenv("BRIMFUL_FUZZ_LOG");
    engine::Log::SetEcho(show && *show == '1');
}

// A folder of this process's own for the files a target writes (settings files, the save folder).
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("brimful-fuzz-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes the bytes as the whole file at path.
inline void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One headless engine for the whole run, with the game's templates registered and the store open, as
// the level tool plays levels. Each input gets a stage of its own, destroyed after it.
class World {
public:
    static World& Get() {
        static World world;
        return world;
    }

    engine::Engine& Engine() { return *engine_; }

    // A fresh stage under which the input's items are spawned.
    brimful::Stage* NewStage() {
        auto* stage = engine::GameObject::Create("Stage")->AddComponent<brimful::Stage>();
        stage->Initialize(nullptr);
        return stage;
    }
    // Destroys the stage and everything under it, and runs a frame so that nothing of it is left.
    void Drop(brimful::Stage* stage) {
        engine::DestroyImmediate(stage->gameObject());
        engine_->RunFrame();
    }

private:
    World() {
        QuietLog();
        engine::AppPaths::SetPersistentData(ScratchDir().string());
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
        engine_->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Backend::Silent));
        engine::Random::Seed(1234);
        brimful::GameTemplates::Register();
        brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace fuzzworld
