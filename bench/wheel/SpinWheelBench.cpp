// Cost of the frames of the spin wheel while it turns, at 540 x 960, drawn by the software renderer on a
// headless device: from the paid video to the wheel at rest (the buttons scaling out, the 3 s turn with
// the lamps chasing and the ticks), then the blinking lamps and the coins flying from the wheel. The
// counters give the mean and the worst frame of the turn and of the rest that follows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "game/economy/UserData.h"
#include "game/kits/AdMediationKit.h"
#include "game/level/GameHost.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/SpinWheelController.h"
#include "game/ui/SpinWheelScreen.h"

namespace {

using Clock = std::chrono::steady_clock;

// A host whose videos pay at once.
class PayingHost : public brimful::GameHost {
public:
    brimful::Chapter* MainChapter() const override { return nullptr; }
    void ResetGame() override {}
    void ShowRewardedAds(const std::string&, std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
};

void BM_SpinWheelFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Screen::Set(540, 960);
    brimful::SecurePrefs::Reset();
    brimful::SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    brimful::UserData::Reset();
    PayingHost host;
    brimful::GameHost::SetCurrent(&host);
    {
        engine::Engine engine(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateHeadless(540, 960);
        engine.System<engine::RenderSystem>().SetDevice(device.get());
        brimful::AdMediationKit::Instance()->Initialize();
        engine::Random::Seed(3);
        brimful::SpinWheelController* wheel = brimful::SpinWheelScreen::Create();
        engine.RunFrames(1);
        double turnTotal = 0.0, turnWorst = 0.0, restTotal = 0.0, restWorst = 0.0;
        int turnFrames = 0, restFrames = 0;
        for (auto _ : state) {
            // A new wheel each round, open and still, then spun.
            state.PauseTiming();
            wheel->Show(nullptr);
            engine.RunFrames(30);
            wheel->ButtonSpin_OnClicked();
            state.ResumeTiming();
            // The turn, then two seconds of blinking with the coins in flight.
            for (int i = 0; i < 4 * 60 + 120; ++i) {
                const bool turning = wheel->IsSpinning();
                const auto start = Clock::now();
                engine.RunFrames(1);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (turning) {
                    turnTotal += ms;
                    turnWorst = std::max(turnWorst, ms);
                    ++turnFrames;
                } else {
                    restTotal += ms;
                    restWorst = std::max(restWorst, ms);
                    ++restFrames;
                }
            }
            state.PauseTiming();
            wheel->ButtonClose_OnClicked();
            engine.RunFrames(30);
            state.ResumeTiming();
        }
        state.counters["turn_mean_frame_ms"] = turnFrames ? turnTotal / turnFrames : 0.0;
        state.counters["turn_worst_frame_ms"] = turnWorst;
        state.counters["rest_mean_frame_ms"] = restFrames ? restTotal / restFrames : 0.0;
        state.counters["rest_worst_frame_ms"] = restWorst;
        engine.System<engine::RenderSystem>().SetDevice(nullptr);
    }
    engine::TextureCache::Clear();
    brimful::GameHost::SetCurrent(nullptr);
    brimful::UserData::Reset();
    brimful::SecurePrefs::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_SpinWheelFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
