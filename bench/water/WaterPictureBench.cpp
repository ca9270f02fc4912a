// Building the water picture for a 540 × 960 screen (a 270 × 480 field) with 2000 drops: the picture
// alone, and the whole per-frame refresh of the water camera over 2000 live drops in a scene.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/WaterCamera.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterDropTemplate.h"
#include "game/water/WaterPicture.h"
#include "game/water/WaterTemplates.h"

namespace {

using namespace engine;

constexpr int kDrops = 2000;
constexpr float kRadius = brimful::WaterDropTemplate::Radius;

// Drops as water lies in a level: packed pools in four glasses and a few streams falling between them.
std::vector<Vector2> LevelDrops() {
    // Seeded with a constant, so both benchmarks get the same list of drops.
    std::vector<Vector2> out;
    Random::Seed(7);
    const float glassX[] = {-3.0f, -1.0f, 1.0f, 3.0f};
    // The first 1500 drops go to the four glasses in turn, 375 each, stacked in rows of seven. For
    // n = 30, the glass is 30 % 4 = 2 (x = 1), i is 7, and the drop starts row 1 at column 0.
    while (static_cast<int>(out.size()) < kDrops * 3 / 4) {
        size_t n = out.size();
        float gx = glassX[n % 4];
        int i = static_cast<int>(n / 4);
        int row = i / 7, col = i % 7;
        // Hexagonal packing: odd rows shift by one radius and rows rise by √3 radii, so touching
        // neighbours sit two radii apart both along and across rows.
        out.push_back({gx - 0.55f + 2 * kRadius * col + (row % 2) * kRadius, -6.0f + 1.732f * kRadius * row});
    }
    // The remaining 500 are scattered uniformly over the field, so few of them overlap as the
    // packed ones do.
    while (static_cast<int>(out.size()) < kDrops)
        out.push_back({Random::Range(-4.0f, 4.0f), Random::Range(-6.0f, 7.0f)});
    return out;
}

void BM_WaterPicture_540x960_2000Drops(benchmark::State& state) {
    brimful::WaterPicture picture;
    picture.Resize(270, 480);
    // 9 × 16 units over 270 × 480 cells gives 30 cells per unit on both axes.
    const Rect view{-4.5f, -8.0f, 9.0f, 16.0f};
    const std::vector<Vector2> drops = LevelDrops();
    const Color blue{0.16f, 0.5f, 0.95f, 1}, red{0.93f, 0.22f, 0.24f, 1};
    for (auto _ : state) {
        picture.Begin(view);
        // Every third drop is red. As the glasses are filled in turns of four, both colours end up
        // within each pool.
        for (size_t i = 0; i < drops.size(); ++i)
            picture.Add(drops[i], kRadius, (i % 3) ? blue : red);
        picture.Build();
        // Keeps the compiler from discarding a picture that nothing else reads.
        benchmark::DoNotOptimize(picture.Texture()->Pixels());
    }
    state.counters["splats"] = picture.SplatCount();
}
BENCHMARK(BM_WaterPicture_540x960_2000Drops)->Unit(benchmark::kMicrosecond);

void BM_WaterCameraRefresh_540x960_2000Drops(benchmark::State& state) {
    Screen::Set(540, 960);
    Engine engine(std::make_unique<ManualClock>(0.02));
    auto colors = std::make_shared<brimful::ColorTemplate>();
    colors->colorData = {{"Blue", {0.16f, 0.5f, 0.95f, 1}}};
    brimful::ColorTemplate::SetCurrent(colors);
    brimful::WaterTemplates::Register();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    // Half the view's height: 16 units high and, at 540:960, 9 wide, the same view as the
    // benchmark above.
    camGo->AddComponent<Camera>()->orthographicSize = 8;
    GameObject* root = GameObject::Create("Flow");
    brimful::Spawner spawner(root->transform());
    brimful::WaterTemplates::AddPools(spawner);
    for (Vector2 p : LevelDrops()) {
        auto* d = spawner.Spawn<brimful::WaterDrop>(brimful::WaterDropTemplate::PoolId, Vector3{p.x, p.y, 0},
                                                    Quaternion{});
        d->Initialize(0, colors->colorData[0].color);
        // Out of the simulation, the drops stay where they were placed when the frame below runs.
        d->rig2D->SetSimulated(false);
    }
    brimful::WaterCamera* water = brimful::WaterCamera::CreateRig();
    // One whole frame runs before the timed loop, which then measures Refresh alone.
    engine.RunFrame();
    for (auto _ : state)
        water->Refresh();
    state.counters["splats"] = water->Picture().SplatCount();
    // The pools are emptied while the engine, a local of this function, still exists.
    spawner.Dispose();
    brimful::ColorTemplate::SetCurrent(nullptr);
}
BENCHMARK(BM_WaterCameraRefresh_540x960_2000Drops)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
