// Cost of the frames of the result screen while its celebration timeline plays: the game headless, as the
// executable runs it, on the software renderer at 540 x 960. A level is won by a skip, and every frame
// from the screen's Show to the end of its timeline (buttons in, coins landed, confetti gone) is timed.
// The counters give the mean and the worst frame in milliseconds; a frame must stay under 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "game/app/ShellScenes.h"
#include "game/economy/UserData.h"
#include "game/gameplay/MainFlow.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "game/level/GameController.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/UIResultController.h"

namespace {

namespace fs = std::filesystem;

// The timeline's length with coins won and no eggs or wheel: the buttons come at 3.29 s, the coins land
// and the confetti is gone a little later.
constexpr int kTimelineFrames = 5 * 60;

fs::path DataDir() {
    static fs::path dir = fs::temp_directory_path() / ("brimful_bench_result_" + std::to_string(::getpid()));
    return dir;
}

template <class Cond>
bool StepUntil(engine::Application& app, Cond cond, int limit = 2000) {
    for (int frames = 0; frames < limit; ++frames) {
        if (cond()) return true;
        app.Step();
    }
    return cond();
}

void BM_ResultTimelineFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    brimful::SecurePrefs::Reset();
    brimful::VogController::ResetForTests();
    brimful::KitLog::Clear();
    brimful::GameController::ResetStatics();
    fs::remove_all(DataDir());
    engine::ApplicationConfig config;
    config.headless = true;
    config.dataDir = DataDir().string();
    config.width = 540;
    config.height = 960;
    engine::Application app(config);
    if (!app.Init()) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    brimful::ShellScenes::Register(app.GetEngine(), {});
    app.GetEngine().LoadScene(brimful::ShellScenes::AppScene);
    brimful::PublisherKit::Instance()->InitializeNow();
    auto* result = static_cast<brimful::UIResultController*>(nullptr);
    const bool built = StepUntil(app, [] {
        auto* game = brimful::GameController::Instance();
        return game && game->IsBuilt() && !brimful::PanelFade::Instance()->IsCovering();
    });
    brimful::MainFlow* flow = built ? app.GetEngine().FindObjectOfType<brimful::MainFlow>() : nullptr;
    if (!flow) {
        state.SkipWithError("no level to win");
        return;
    }
    // A skip wins at once; the screen opens behind the fades.
    flow->Win(false);
    result = flow->resultController.Get();
    if (!result || !StepUntil(app, [result] { return result->IsVisible(); })) {
        state.SkipWithError("the result screen did not open");
        return;
    }

    int frame = 0;
    double worst = 0.0;
    double total = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        if (frame == kTimelineFrames) {
            // The timeline again, as the next win would play it.
            state.PauseTiming();
            frame = 0;
            result->Initialize(1);
            result->SetCoinsEarned(100);
            brimful::UserData::AddCoins(100);
            result->Show(3, 0.5f, false);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        app.Step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
        ++frame;
    }
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["screen_width"] = engine::Screen::Width();
    state.counters["screen_height"] = engine::Screen::Height();
    if (worst >= 2.0) state.SkipWithError("a frame of the result timeline took 2 ms or more");
    fs::remove_all(DataDir());
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ResultTimelineFrame)->Unit(benchmark::kMillisecond)->Iterations(3 * kTimelineFrames);

}  // namespace

BENCHMARK_MAIN();
