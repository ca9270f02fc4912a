// Cost of the frame in which the shop lays out its twelve tiles, at 540 x 960 in the software renderer:
// each iteration is the shop's first opening (the tiles made from their template, each given its skin's
// pictures and state) and the whole frame drawn after it, as the game runs it headless. Counters:
// - first_layout_frame_ms: the first such frame (its labels' glyphs drawn for the first time), and
//   first_initialize_ms the part of it before the frame's own work;
// - layout_frame_ms and worst_layout_frame_ms: the mean and the worst of the later ones;
// - open_frame_ms: a frame of the open shop with nothing to lay out;
// - shop_build_ms: building the shop at start-up, which rasterises every skin's tile pictures.
// The first frame and the mean must stay under 5 ms. BRIMFUL_SHOP_SHOT=FILE writes the picture of a
// laid-out frame as a PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/HeadlessApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "game/economy/Cosmetics.h"
#include "game/economy/UserData.h"
#include "game/services/PanelFade.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/ShopController.h"
#include "game/ui/TileShopUI.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

fs::path DataDir() {
    static fs::path dir = fs::temp_directory_path() / ("brimful_bench_shop_" + std::to_string(::getpid()));
    return dir;
}

// Takes the tiles away, so that the next Initialize is a first opening again.
void DropTiles(brimful::ShopController& shop, engine::Application& app) {
    for (const auto& tile : shop.listTileShopUI)
        if (tile) engine::Destroy(tile->gameObject());
    shop.listTileShopUI.clear();
    app.Step();
}

void BM_ShopLayoutFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    brimful::SecurePrefs::Reset();
    auto app = benchsupport::StartHeadless(DataDir());
    if (!app) {
        state.SkipWithError("the headless host did not start");
        return;
    }
    brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    brimful::UserData::Reset();
    brimful::Cosmetics::Initialize();
    // A player with some coins and a skin of each kind: every tile state is drawn.
    brimful::UserData::AddCoins(300);
    brimful::Cosmetics::UnlockItem(brimful::Cosmetics::Type::Glass, "glass-dog");
    brimful::Cosmetics::UnlockItem(brimful::Cosmetics::Type::Glass, "glass-angel");
    brimful::Cosmetics::UseItem(brimful::Cosmetics::Type::Glass, "glass-angel");
    engine::Engine& engine = app->GetEngine();
    double build = 0.0;
    engine.RegisterScene("Shop", [&build](engine::Scene&) {
        brimful::PanelFade::Instance();
        const auto start = Clock::now();
        brimful::ShopController::Create();
        build = Ms(start);
    });
    engine.LoadScene("Shop");
    app->Step();
    brimful::ShopController* shop = brimful::ShopController::Existing();
    if (!shop || !shop->canvas) {
        state.SkipWithError("no shop");
        return;
    }
    // Uncovered, as it is once the fade of its opening is over.
    brimful::PanelFade::Instance()->Hide(nullptr, 0);
    for (int i = 0; i < 30; ++i)
        app->Step();
    shop->canvas->SetEnabled(true);
    app->Step();
    const auto openStart = Clock::now();
    constexpr int kOpenFrames = 60;
    for (int i = 0; i < kOpenFrames; ++i)
        app->Step();
    const double open = Ms(openStart) / kOpenFrames;

    double worst = 0.0, total = 0.0, first = -1.0;
    long long frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        shop->Initialize();
        if (first < 0.0) state.counters["first_initialize_ms"] = Ms(start);
        app->Step();
        const double ms = Ms(start);
        if (first < 0.0) {
            first = ms;
        } else {
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        if (shop->listTileShopUI.size() != 12) state.SkipWithError("the shop did not lay out twelve tiles");
        DropTiles(*shop, *app);
        state.ResumeTiming();
    }
    if (const char* shot = std::getenv("BRIMFUL_SHOP_SHOT")) {
        shop->Initialize();
        app->Step();
        if (auto* render = engine.GetSystem<engine::RenderSystem>()) render->SaveScreenshot(shot);
    }
    const double mean = frames ? total / static_cast<double>(frames) : first;
    state.counters["layout_frame_ms"] = mean;
    state.counters["worst_layout_frame_ms"] = frames ? worst : first;
    state.counters["first_layout_frame_ms"] = first;
    state.counters["open_frame_ms"] = open;
    state.counters["shop_build_ms"] = build;
    // The first opening is the one that lays the tiles out in the game; the later ones show the spread.
    if (first >= 5.0 || mean >= 5.0) {
        const std::string why = "the frame that lays out the shop's tiles took 5 ms or more: first " +
                                std::to_string(first) + " ms, mean " + std::to_string(mean) + " ms";
        state.SkipWithError(why.c_str());
    }
    app.reset();
    brimful::UserData::Reset();
    brimful::SecurePrefs::Reset();
    fs::remove_all(DataDir());
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ShopLayoutFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
