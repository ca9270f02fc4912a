// The game's start-up and its retry, headless, as the executable runs them: start-up to the first
// rendered frame, and a retry (the game scene unloaded and loaded again) counted in frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "game/app/AppController.h"
#include "game/app/ShellScenes.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "game/level/GameController.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"

namespace {

namespace fs = std::filesystem;

// A data folder of its own, emptied for every run so that each start-up is a first run.
fs::path DataDir() {
    static fs::path dir = fs::temp_directory_path() / ("brimful_bench_app_" + std::to_string(::getpid()));
    return dir;
}

std::unique_ptr<engine::Application> MakeApp() {
    brimful::SecurePrefs::Reset();
    brimful::VogController::ResetForTests();
    brimful::KitLog::Clear();
    brimful::GameController::ResetStatics();
    fs::remove_all(DataDir());
    engine::ApplicationConfig config;
    config.headless = true;
    config.dataDir = DataDir().string();
    auto app = std::make_unique<engine::Application>(config);
    if (!app->Init()) return nullptr;
    brimful::ShellScenes::Register(app->GetEngine(), {});
    app->GetEngine().LoadScene(brimful::ShellScenes::AppScene);
    return app;
}

// Steps the application until cond holds; the frames it took, or -1 after limit frames.
template <class Cond>
int StepUntil(engine::Application& app, Cond cond, int limit = 1000) {
    for (int frames = 0; frames < limit; ++frames) {
        if (cond()) return frames;
        app.Step();
    }
    return cond() ? limit : -1;
}

// Start-up: the host, both scenes registered, the application scene built and its first frame drawn.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    int levelFrames = 0;
    for (auto _ : state) {
        auto app = MakeApp();
        if (!app) {
            state.SkipWithError("the headless host did not start");
            break;
        }
        app->Step();
        state.PauseTiming();
        // How many frames until the first level is built (the publisher kit's start-up wait included).
        levelFrames = StepUntil(*app, [] {
            auto* game = brimful::GameController::Instance();
            return game && game->IsBuilt();
        });
        app.reset();
        state.ResumeTiming();
    }
    state.counters["frames_to_level"] = levelFrames;
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// A retry: from the call to the rebuilt level, through the fade to black and the scene reload (Retry), or
// the reload alone (ResetGame).
void BM_Retry(benchmark::State& state) {
    engine::Log::SetEcho(false);
    bool withFade = state.range(0) == 1;
    auto app = MakeApp();
    if (!app) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    brimful::PublisherKit::Instance()->InitializeNow();
    StepUntil(*app, [] {
        auto* game = brimful::GameController::Instance();
        return game && game->IsBuilt();
    });
    int frames = 0;
    for (auto _ : state) {
        // From the uncovered level, as a player would press retry.
        state.PauseTiming();
        StepUntil(*app, [] { return !brimful::PanelFade::Instance()->IsCovering(); });
        state.ResumeTiming();
        engine::Handle<brimful::GameController> old(brimful::GameController::Instance());
        if (withFade)
            old->Retry(false);
        else
            brimful::AppController::Instance()->ResetGame();
        frames = StepUntil(*app, [&] {
            auto* game = brimful::GameController::Instance();
            return !old && game && game->IsBuilt();
        });
        if (frames < 0) {
            state.SkipWithError("the game scene did not come back");
            break;
        }
    }
    state.counters["frames"] = frames;
    app.reset();
    fs::remove_all(DataDir());
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_Retry)->Arg(0)->Arg(1)->ArgName("fade")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
