// Cost of the drawing controller's work per frame and per release: one drawing step of a line that has
// 1000 points already, beside a finished 1000-segment line (the step's ray test runs through its
// colliders), both refused by a wall and accepted; and finishing a line of 1000 segments into a free body
// up to the physics step that builds it.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/drawing/DrawController.h"
#include "game/drawing/DrawingTemplates.h"
#include "game/util/Spawner.h"

namespace brimful {
namespace {

constexpr int kPoints = 1000;
constexpr float kStep = 0.06f;

// A headless engine with the drawing pools and a started controller, without gravity so that the lines
// stay where they are drawn.
struct DrawingScene {
    DrawingScene() : engine(std::make_unique<engine::ManualClock>(0.02)) {
        engine::Physics2D::SetGravity({0, 0});
        DrawingTemplates::Register();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<Spawner>(root->transform());
        spawner->SetAsDefault();
        DrawingTemplates::AddPools(*spawner);
        controller = engine::Instantiate(DrawingTemplates::ControllerPath)->GetComponent<DrawController>();
        engine.RunFrame();
    }
    ~DrawingScene() { spawner.reset(); }

    // Draws a straight line of kPoints steps to the right from (x, y), left unfinished.
    void DrawRow(float x, float y) {
        for (int i = 0; i < kPoints; ++i)
            controller->DrawLine({x + static_cast<float>(i) * kStep, y, 0});
    }

    engine::Log::Capture quiet;
    engine::Engine engine;
    engine::GameObject* root = nullptr;
    std::unique_ptr<Spawner> spawner;
    DrawController* controller = nullptr;
};

// Each iteration tries one step through a wall: the ray test and the invalid preview, nothing kept. The
// pointer moves between two places behind the wall, each more than a step's length from the other, so
// that every call tries a step from the same last accepted point and every step is refused.
void BM_DrawStepRefused(benchmark::State& state) {
    DrawingScene s;
    s.DrawRow(-30, 0.2f);
    s.controller->SetLinePhysics();
    s.engine.RunFrame();
    s.DrawRow(-30, 0.0f);
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({31, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 4});
    const engine::Vector3 behind[2] = {{32, 0, 0}, {32, 0.1f, 0}};
    const Line* line = s.controller->CurrentLine();
    const size_t colliders = line->colliders.size();
    const float ink = s.controller->InkUsed();
    size_t i = 0;
    for (auto _ : state) {
        s.controller->DrawLine(behind[i]);
        i ^= 1;
    }
    if (line->colliders.size() != colliders || s.controller->InkUsed() != ink)
        state.SkipWithError("a refused step changed the line");
}
BENCHMARK(BM_DrawStepRefused);

// Each iteration adds one accepted step (ray test, preview point, pooled collider). The line is
// finished and put away every 1000 steps, outside the timing, so that it keeps about 1000 points.
void BM_DrawStepAccepted(benchmark::State& state) {
    DrawingScene s;
    s.DrawRow(-30, 0.2f);
    s.controller->SetLinePhysics();
    s.engine.RunFrame();
    s.DrawRow(-30, 0.0f);
    int added = 0;
    float x = -30 + kPoints * kStep;
    for (auto _ : state) {
        s.controller->DrawLine({x, 0, 0});
        x += kStep;
        if (++added == kPoints) {
            state.PauseTiming();
            s.controller->SetLinePhysics();
            s.controller->ClearLines();
            s.DrawRow(-30, 0.2f);
            s.controller->SetLinePhysics();
            s.engine.RunFrame();
            s.DrawRow(-30, 0.0f);
            x = -30 + kPoints * kStep;
            added = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DrawStepAccepted);

// Each iteration finishes a drawn line of 1000 segments and runs the frame whose physics step builds
// its body from the segment colliders.
void BM_FinishLine(benchmark::State& state) {
    DrawingScene s;
    for (auto _ : state) {
        state.PauseTiming();
        s.controller->ClearLines();
        s.engine.RunFrame();
        s.DrawRow(-30, 0.0f);
        state.ResumeTiming();
        s.controller->SetLinePhysics();
        s.engine.RunFrame();
    }
}
BENCHMARK(BM_FinishLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimful

BENCHMARK_MAIN();
