// Cost of one frame of the main flow's own work while the player draws: the win test, the input step
// (the held pointer turned into a drawing step) and the HUD's ink panel, then the HUD's per-frame rules.
// A frame of play must not allocate, so every allocation in the timed loop is counted and reported per
// iteration, and any at all fails the benchmark.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/app/LevelSession.h"
#include "game/drawing/DrawController.h"
#include "game/gameplay/MainFlow.h"
#include "game/level/LevelRecord.h"
#include "game/level/LevelWriter.h"
#include "game/services/CameraEx.h"
#include "game/store/SecurePrefs.h"
#include "game/ui/UIGameplayController.h"

namespace {

// Every allocation of the program goes through these; only the count matters.
std::atomic<long long> gAllocations{0};

void* Allocate(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, ((n == 0 ? 1 : n) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace brimful {
namespace {

// A level with a glass on a shelf and the pencil, played by a level session on a headless engine, with a
// line begun and the pointer still held on open space.
struct DrawingLevel {
    DrawingLevel() : engine(std::make_unique<engine::ManualClock>(0.02)) {
        SecurePrefs::Reset();
        SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
        const std::vector<LevelRecord> records = {
            {"Glass",
             "glass",
             {0, -2.19f, 0},
             engine::Quaternion::Identity(),
             {1, 1, 1},
             {{"Brimful.Glass", R"({"lockRotation":true,"colorDataIndex":0,"colorDataName":"Blue"})"}}},
            {"StaticItem_1", "shelf", {0, -3.25f, 0}, engine::Quaternion::Identity(), {6, 0.5f, 1}, {}},
            {"Metadata",
             "metadata",
             {},
             engine::Quaternion::Identity(),
             {1, 1, 1},
             {{"Brimful.Metadata", R"({"ink":100,"pencil":true})"}}},
        };
        session = std::make_unique<LevelSession>(LevelWriter::Encode(records), 1);
        std::string error;
        if (!session->Start(engine, error)) return;
        input = &engine.System<engine::InputSystem>();
        for (int i = 0; i < 100 && !LevelSession::ReadyForInput(); ++i)
            engine.RunFrame();
        flow = session->Flow();
        if (!flow) return;
        hud = flow->gameplayController.Get();
        draw = flow->drawController.Get();
        // Down on open space and a few steps to the right: the line is begun and the pointer held.
        engine::Input::FeedMouseButton(0, true, Screen(start));
        engine.RunFrame();
        for (int i = 1; i <= 4; ++i) {
            engine::Input::FeedMousePosition(
                Screen(start + engine::Vector3{0.1f * static_cast<float>(i), 0, 0}));
            engine.RunFrame();
        }
    }
    ~DrawingLevel() {
        session.reset();
        SecurePrefs::Reset();
    }

    bool Ready() const { return flow && hud && draw && draw->CurrentLine() && draw->IsDrawing(); }

    static engine::Vector2 Screen(engine::Vector3 world) {
        const engine::Vector3 s = CameraEx::Instance()->Camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::Log::Capture quiet;
    engine::Engine engine;
    std::unique_ptr<LevelSession> session;
    engine::InputSystem* input = nullptr;
    MainFlow* flow = nullptr;
    UIGameplayController* hud = nullptr;
    DrawController* draw = nullptr;
    const engine::Vector3 start{-1.0f, 1.0f, 0};
};

// Each iteration is one frame's latch of the held pointer, the flow's update (win test, input step with
// its drawing step and the ink panel) and the HUD's late update. The pointer moves back and forth by
// less than a drawing step around the line's last point, so every call draws but the line keeps its
// length.
void BM_FlowFrameWhileDrawing(benchmark::State& state) {
    DrawingLevel s;
    if (!s.Ready()) {
        state.SkipWithError("the level did not start a line");
        return;
    }
    const engine::Vector3 last = s.start + engine::Vector3{0.4f, 0, 0};
    const engine::Vector2 near[2] = {DrawingLevel::Screen(last + engine::Vector3{0.02f, 0.01f, 0}),
                                     DrawingLevel::Screen(last + engine::Vector3{-0.02f, -0.01f, 0})};
    Line* line = s.draw->CurrentLine();
    const float ink = s.draw->InkUsed();
    // A first round outside the count: anything made once on first use is made now.
    for (int i = 0; i < 100; ++i) {
        engine::Input::FeedMousePosition(near[i & 1]);
        s.input->Latch();
        s.flow->Update();
        s.hud->LateUpdate();
    }
    const long long before = gAllocations.load(std::memory_order_relaxed);
    size_t i = 0;
    for (auto _ : state) {
        engine::Input::FeedMousePosition(near[i & 1]);
        s.input->Latch();
        s.flow->Update();
        s.hud->LateUpdate();
        ++i;
    }
    const long long allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (s.draw->CurrentLine() != line || s.draw->InkUsed() != ink || !s.draw->IsDrawing())
        state.SkipWithError("the line changed while the pointer stayed within a step");
    else if (allocations != 0)
        state.SkipWithError(("a frame allocated: " + std::to_string(allocations) + " allocations in " +
                             std::to_string(state.iterations()) + " frames")
                                .c_str());
}
BENCHMARK(BM_FlowFrameWhileDrawing);

}  // namespace
}  // namespace brimful

BENCHMARK_MAIN();
