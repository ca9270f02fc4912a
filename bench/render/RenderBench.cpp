// Drawing cost on the headless software backend at the phone picture size (540 × 960): one frame of 2000
// sprites, 50 polylines and a 1000-triangle mesh through the render system, and texture cache lookups.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The scene: a camera seeing 10 × 17.8 units, 2000 small drop-like sprites, 50 wavy polylines with round
// caps and corners, and a textured mesh of 1000 triangles (a 25 × 20 grid of quads).
struct Scene {
    // Declared before the engine because the render system is handed a raw pointer to this device,
    // so the device has to outlive the engine that owns the system.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Engine> engine;
    // Non-owning: the engine takes the system over in AddSystem, so this pointer is good only
    // while the engine lives.
    RenderSystem* system = nullptr;

    Scene() {
        Screen::Set(kWidth, kHeight);
        device = RenderDevice::CreateHeadless(kWidth, kHeight);
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>(1.0 / 60.0));
        system = engine->AddSystem(std::make_unique<RenderSystem>(device.get()));
        // The fixed seed gives every run the same layout, so timings can be compared. Adding or
        // reordering draws from the generator shifts everything placed after them.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> ux(-5.0f, 5.0f), uy(-8.5f, 8.5f), ua(0.0f, 360.0f);

        auto* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        // Half the visible height: 2 × 8.9 = 17.8 units, and 17.8 × 540 / 960 gives about 10
        // across. The ranges of ux and uy therefore keep every sprite's centre in view.
        cam->AddComponent<Camera>()->orthographicSize = 8.9f;

        auto dot = Texture::Create(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Measured from the middle of the 32 × 32 grid, which lies between pixels 15 and
                // 16. Pixel (0, 15) gives 240.25 + 0.25 = 240.5, under 256, and is opaque; corner
                // (0, 0) gives 480.5 and stays transparent.
                float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                dot->SetPixel(x, y,
                              dx * dx + dy * dy < 256.0f ? Color32{80, 160, 255, 255} : Color32{0, 0, 0, 0});
            }
        auto sprite = Sprite::Create(dot, {0.5f, 0.5f}, 200.0f);  // 0.16 units, as a water drop
        for (int i = 0; i < 2000; ++i) {
            auto* go = GameObject::Create("Drop");
            go->transform()->SetPosition({ux(rng), uy(rng), 0});
            go->transform()->SetRotation(Quaternion::Euler(0, 0, ua(rng)));
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = sprite;
            // Neighbouring sprites get different orders (0, 1, 2, 0, ...), so creation order is
            // not already sorted order. The lines use 5 to sort above them all.
            sr->sortingOrder = i % 3;
        }

        // Each line is 39 segments of 0.08, or 3.12 units long, so one starting near x = 5 runs
        // past the right edge of the view.
        for (int l = 0; l < 50; ++l) {
            auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
            std::vector<Vector3> pts;
            float x0 = ux(rng), y0 = uy(rng);
            for (int k = 0; k < 40; ++k)
                pts.push_back({x0 + 0.08f * static_cast<float>(k),
                               y0 + 0.3f * std::sin(0.4f * static_cast<float>(k)), 0});
            lr->SetPositions(pts);
            lr->startWidth = lr->endWidth = 0.05f;
            lr->numCapVertices = 7;
            lr->numCornerVertices = 2;
            lr->startColor = lr->endColor = Color::Black();
            lr->sortingOrder = 5;
        }

        auto mesh = std::make_shared<Mesh>();
        const int cols = 25, rows = 20;
        // Both bounds are inclusive: 20 rows of 25 quads need 21 × 26 = 546 shared vertices.
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= cols; ++x) {
                float u = static_cast<float>(x) / cols, v = static_cast<float>(y) / rows;
                mesh->vertices.push_back({-4.0f + 8.0f * u, -3.0f + 6.0f * v + 0.2f * std::sin(6.0f * u), 0});
                mesh->uv.push_back({u, v});
            }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                // A row holds cols + 1 = 26 vertices, so the first quad is a = 0, b = 1, c = 27, d
                // = 26, split along its a-c diagonal into (0, 1, 27) and (0, 27, 26).
                int a = y * (cols + 1) + x, b = a + 1, c = a + cols + 2, d = a + cols + 1;
                mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d});
            }
        auto* meshGo = GameObject::Create("Sand");
        meshGo->AddComponent<MeshFilter>()->mesh = mesh;
        auto sand = Texture::Create(64, 64, {220, 190, 120, 255});
        meshGo->AddComponent<MeshRenderer>()->material = std::make_shared<Material>(sand);
        engine->RunFrame();  // uploads and first-use work out of the measured frames
    }
    // The engine goes first, while the device its render system points to still exists.
    ~Scene() {
        engine.reset();
        device.reset();
    }
};

void BM_RenderFrameSoftware(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    for (auto _ : state) {
        // Calls the render system directly instead of RunFrame, so the rest of the engine's frame
        // is not timed. Nothing moves between iterations.
        scene.system->DrawFrame();
        benchmark::ClobberMemory();
    }
    // Describes the last frame only; the scene creates 2000 + 50 + 1 = 2051 renderers to compare
    // it with.
    state.counters["renderers"] = scene.system->DrawnLastFrame();
}
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_TextureCacheHit(benchmark::State& state) {
    Log::SetEcho(false);
    // A small SVG written once to a temporary file and rasterised at fifty sizes; every measured lookup
    // is a hit among them.
    const std::string path = (std::filesystem::temp_directory_path() / "brimful_bench_cache.svg").string();
    {
        // The enclosing block closes the stream, which flushes the file before the cache reads it.
        std::ofstream svg(path);
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
               "<circle cx=\"8\" cy=\"8\" r=\"7\" fill=\"#3080ff\"/></svg>";
    }
    // Starts from an empty cache, so that the entries counter covers only the sizes requested
    // below.
    TextureCache::Clear();
    // Sizes run from 8 to 57, so the 25 × 25 lookup measured below was loaded at i = 17.
    for (int i = 0; i < 50; ++i)
        TextureCache::Get(path, 8 + i, 8 + i);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextureCache::Get(path, 25, 25));
    // Read before the cache is cleared, or it would report nothing.
    state.counters["entries"] = TextureCache::Size();
    TextureCache::Clear();
    std::filesystem::remove(path);
}
BENCHMARK(BM_TextureCacheHit);

}  // namespace

BENCHMARK_MAIN();
