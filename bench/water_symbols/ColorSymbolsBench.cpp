// What the colour symbols add to a frame: with the switch on, every glass looks each frame for the colour
// most of its drops have. Four glasses, each holding a packed pool, among 1000 or 2000 live drops of two
// colours (three quarters in the glasses, the rest falling between them); one iteration is one frame's
// look of all four glasses.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterTemplates.h"

namespace {

using namespace engine;

constexpr float kRadius = brimful::WaterDropTemplate::Radius;
const float kGlassX[] = {-3.0f, -1.0f, 1.0f, 3.0f};
constexpr float kGlassY = -5.0f;

// The packed drops come first, dealt round the glasses by index, seven to a row with centres one
// diameter apart; loose drops then fill up to count. Rows wrap after 18, so a glass has 7 × 18 =
// 126 spots and further drops land on earlier ones: for 1000 a glass gets 187 or 188 of the 750,
// for 2000 it gets 375.
std::vector<Vector2> LevelDrops(int count) {
    std::vector<Vector2> out;
    // The fixed seed puts the loose drops in the same places on each call.
    Random::Seed(7);
    while (static_cast<int>(out.size()) < count * 3 / 4) {
        size_t n = out.size();
        float gx = kGlassX[n % 4];
        int i = static_cast<int>(n / 4);
        int row = i / 7, col = i % 7;
        out.push_back({gx - 0.45f + 2 * kRadius * col, kGlassY - 0.65f + 1.732f * kRadius * (row % 18)});
    }
    while (static_cast<int>(out.size()) < count)
        out.push_back({Random::Range(-4.0f, 4.0f), Random::Range(-6.0f, 7.0f)});
    return out;
}

// The library may call this several times while it settles the iteration count, so each call
// builds and clears its own scene outside the timed loop.
void BM_GlassHeldColour(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine(std::make_unique<ManualClock>(0.02));
    auto colors = std::make_shared<brimful::ColorTemplate>();
    colors->colorData = {{"Blue", {0.16f, 0.5f, 0.95f, 1}, "circle"},
                         {"Red", {0.93f, 0.22f, 0.24f, 1}, "triangle"}};
    brimful::ColorTemplate::SetCurrent(colors);
    brimful::WaterTemplates::Register();
    GameObject* root = GameObject::Create("Flow");
    brimful::Spawner spawner(root->transform());
    brimful::WaterTemplates::AddPools(spawner);
    std::vector<brimful::Glass*> glasses;
    for (float x : kGlassX) {
        GameObject* go = Instantiate(Resources::Load(brimful::GlassTemplate::Path), nullptr, {x, kGlassY, 0},
                                     Quaternion{});
        glasses.push_back(go->GetComponent<brimful::Glass>());
    }
    const std::vector<Vector2> drops = LevelDrops(count);
    for (size_t i = 0; i < drops.size(); ++i) {
        auto* d = spawner.Spawn<brimful::WaterDrop>(brimful::WaterDropTemplate::PoolId,
                                                    Vector3{drops[i].x, drops[i].y, 0}, Quaternion{});
        // Every third drop has colour 1. Dealing by fours mixes this within each glass: the first
        // one gets drops 0, 4, 8, 12 with colours 1, 0, 0, 1, so colour 0 leads about two to one.
        const int colour = (i % 3) ? 0 : 1;
        d->Initialize(colour, colors->colorData[static_cast<size_t>(colour)].color);
        // Out of the simulation, the overlapping drops are not pushed apart.
        d->rig2D->SetSimulated(false);
    }
    // One untimed frame; the loop below runs none, so its iterations all look at the same scene.
    engine.RunFrame();
    int held = 0;
    for (auto _ : state)
        for (brimful::Glass* g : glasses)
            held += g->HeldColorIndex();
    // Using the sum keeps the compiler from dropping the calls.
    benchmark::DoNotOptimize(held);
    state.counters["drops"] = static_cast<double>(brimful::WaterDrop::Enabled().size());
    spawner.Dispose();
    brimful::ColorTemplate::SetCurrent(nullptr);
}
BENCHMARK(BM_GlassHeldColour)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
