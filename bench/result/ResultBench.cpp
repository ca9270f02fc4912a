// Cost of the frames of the result screen while its celebration timeline plays (from Show to the end:
// buttons in, coins landed, confetti gone), at 540 x 960:
// - BM_ResultTimelineWork: the screen's own work per frame (the timeline's tweens, the coin flight, the
//   confetti, the labels and the per-frame rules) on an engine that draws nothing. A frame must stay
//   under 2 ms; the worst frame is the counter worst_frame_ms.
// - BM_ResultTimelineFrame: whole frames of the game as the executable runs it headless, drawn by the
//   software renderer, a level won by a skip. The counters give the mean and worst frame, the frame of
//   the same scene with the screen closed, and the difference, which is what drawing the screen costs;
//   hidden_frames is the share of frames in which the screen's opaque backdrop hid the game, which was
//   then not drawn. BRIMFUL_FRAME_LOG=1 prints every frame's time with its frame of the timeline (to
//   stderr), to see which moments cost; BRIMFUL_RESULT_SHOTS=DIR writes pictures of the first timeline
//   (every 30th frame, or every Nth with BRIMFUL_RESULT_SHOT_EVERY=N).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/HeadlessApp.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "game/app/ShellScenes.h"
#include "game/economy/UserData.h"
#include "game/gameplay/MainFlow.h"
#include "game/kits/AdMediationKit.h"
#include "game/kits/KitLog.h"
#include "game/kits/PublisherKit.h"
#include "game/level/GameController.h"
#include "game/services/PanelFade.h"
#include "game/services/VogController.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIResultController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The timeline with coins won and no eggs or wheel lasts about 4.5 s: five seconds of frames cover it.
constexpr int kTimelineFrames = 5 * 60;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Opens the screen again on a first win of level 4 with 100 coins.
void Replay(brimful::UIResultController& result) {
    brimful::UserData::AddCoins(100);
    result.Initialize(4);
    result.SetEggProgress(2, 12, false, false);
    result.SetCoinsEarned(100);
    result.Show(3, 0.5f, false);
}

void BM_ResultTimelineWork(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Screen::Set(540, 960);
    brimful::SecurePrefs::Reset();
    brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    brimful::UserData::Reset();
    {
        engine::Engine engine(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        brimful::AdMediationKit::Instance()->Initialize();
        brimful::UIResultController* result = brimful::ResultScreen::Create();
        engine.RunFrames(1);
        int frame = kTimelineFrames;
        double worst = 0.0, total = 0.0;
        int worstAt = 0;
        for (auto _ : state) {
            if (frame == kTimelineFrames) {
                state.PauseTiming();
                frame = 0;
                Replay(*result);
                state.ResumeTiming();
            }
            const auto start = Clock::now();
            engine.RunFrames(1);
            const double ms = Ms(start);
            if (ms > worst) {
                worst = ms;
                worstAt = frame;
            }
            total += ms;
            ++frame;
        }
        state.counters["worst_frame_ms"] = worst;
        state.counters["worst_frame_of_timeline"] = worstAt;
        state.counters["mean_frame_ms"] = total / (3 * kTimelineFrames);
        if (worst >= 2.0) {
            const std::string why =
                "a frame of the result screen's work took 2 ms or more: " + std::to_string(worst) +
                " ms, frame " + std::to_string(worstAt) + " of the timeline";
            state.SkipWithError(why.c_str());
        }
    }
    brimful::UserData::Reset();
    brimful::SecurePrefs::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ResultTimelineWork)->Unit(benchmark::kMicrosecond)->Iterations(3 * kTimelineFrames);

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
    auto app = benchsupport::StartHeadless(DataDir());
    if (!app) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    brimful::ShellScenes::Register(app->GetEngine(), {});
    app->GetEngine().LoadScene(brimful::ShellScenes::AppScene);
    brimful::PublisherKit::Instance()->InitializeNow();
    const bool built = StepUntil(*app, [] {
        auto* game = brimful::GameController::Instance();
        return game && game->IsBuilt() && !brimful::PanelFade::Instance()->IsCovering();
    });
    brimful::MainFlow* flow = built ? app->GetEngine().FindObjectOfType<brimful::MainFlow>() : nullptr;
    if (!flow) {
        state.SkipWithError("no level to win");
        return;
    }
    // A skip wins at once; the screen opens behind the fades.
    flow->Win(false);
    brimful::UIResultController* result = flow->resultController.Get();
    if (!result || !StepUntil(*app, [result] { return result->IsVisible(); })) {
        state.SkipWithError("the result screen did not open");
        return;
    }
    // The same frames with the screen closed: what the rest of the game costs.
    result->SetVisibility(false);
    // As many frames as a timeline has, so that the machine's noise weighs on both alike.
    const auto closedStart = Clock::now();
    for (int i = 0; i < kTimelineFrames; ++i)
        app->Step();
    const double closed = Ms(closedStart) / kTimelineFrames;
    result->SetVisibility(true);

    // BRIMFUL_RESULT_SHOTS=DIR writes the picture at a few moments of the first timeline as PNGs, to
    // compare how the screen looks before and after a change to its drawing.
    const char* shots = std::getenv("BRIMFUL_RESULT_SHOTS");
    const char* every = std::getenv("BRIMFUL_RESULT_SHOT_EVERY");
    const int shotEvery = every ? std::max(1, std::atoi(every)) : 30;
    const bool frameLog = std::getenv("BRIMFUL_FRAME_LOG") != nullptr;
    engine::RenderSystem* render = app->GetEngine().GetSystem<engine::RenderSystem>();
    int frame = kTimelineFrames;
    double worst = 0.0, total = 0.0;
    int worstAt = 0;
    long long frames = 0, hidden = 0;
    for (auto _ : state) {
        if (frame == kTimelineFrames) {
            state.PauseTiming();
            frame = 0;
            Replay(*result);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        app->Step();
        const double ms = Ms(start);
        if (ms > worst) {
            worst = ms;
            worstAt = frame;
        }
        if (frameLog) std::fprintf(stderr, "frame %d %.3f\n", frame, ms);
        if (render && render->PictureHiddenLastFrame()) ++hidden;
        total += ms;
        if (shots && render && frames < kTimelineFrames && frame % shotEvery == 0) {
            state.PauseTiming();
            render->SaveScreenshot((fs::path(shots) / ("result_" + std::to_string(frame) + ".png")).string());
            state.ResumeTiming();
        }
        ++frames;
        ++frame;
    }
    const double mean = frames ? total / static_cast<double>(frames) : 0.0;
    state.counters["mean_frame_ms"] = mean;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_of_timeline"] = worstAt;
    state.counters["closed_frame_ms"] = closed;
    state.counters["screen_draw_ms"] = mean - closed;
    // The share of the frames whose game picture the screen's backdrop hid, so that the game was not drawn.
    state.counters["hidden_frames"] =
        frames ? static_cast<double>(hidden) / static_cast<double>(frames) : 0.0;
    app.reset();
    fs::remove_all(DataDir());
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ResultTimelineFrame)->Unit(benchmark::kMillisecond)->Iterations(kTimelineFrames);

// One picture of the banner's size (460 x 125, soft edges) drawn into the 540 x 960 picture as the zoom
// draws it: fading in, so with a new tint every frame, at a scale (argument, in hundredths) that may
// make it wider than the picture, or at its own size (100).
void BM_FadingPictureAtScale(benchmark::State& state) {
    auto device = engine::RenderDevice::CreateHeadless(540, 960);
    if (!device) {
        state.SkipWithError("no headless device");
        return;
    }
    auto picture = engine::Texture::Create(460, 125);
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 460; ++x) {
            const int edge = std::min({x, y, 459 - x, 124 - y});
            const auto a = static_cast<uint8_t>(std::min(255, edge * 32));
            picture->SetPixel(x, y, {static_cast<uint8_t>(x / 2), static_cast<uint8_t>(y * 2), 200, a});
        }
    picture->Apply();
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const float w = std::round(460.0f * scale), h = std::round(125.0f * scale);
    int frame = 0;
    for (auto _ : state) {
        const float alpha = 0.2f + 0.6f * static_cast<float>(frame++ % 100) / 100.0f;
        device->DrawTexture(*picture, std::nullopt, {270.0f - std::round(w / 2), 200.0f, w, h},
                            engine::Color{1, 1, 1, alpha});
        device->Present();
    }
}
BENCHMARK(BM_FadingPictureAtScale)->Arg(100)->Arg(150)->Arg(196)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
