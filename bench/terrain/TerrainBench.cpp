// The pixel terrain: erasing a disk of 0.32 world units (64 px) from a 1024 × 1024 layer of 64-pixel
// chunks, the whole cost (runs, pixels, the upload of the changed rows to a headless device, the collider
// refresh) against writing the same pixels into a plain array; and setting up such a layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/ClickAndDestroyOptimized.h"
#include "game/substance/CollidableChunk.h"
#include "game/substance/QuadTreeChunkCollider.h"
#include "game/substance/Shape.h"
#include "game/substance/SingleTextureSource.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSize = 1024;
constexpr int kChunks = 16;  // 64-pixel chunks
constexpr int kRadius = 64;  // 0.32 world units at 200 pixels per unit

// Disk centres far enough apart that each erase clears solid pixels only: 7 × 7 of them.
std::vector<brimful::Vector2Int> Centres() {
    std::vector<brimful::Vector2Int> c;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            c.push_back({100 + 136 * i, 100 + 136 * j});
    return c;
}

struct Scene {
    Scene() {
        engine::Log::SetSink([](const engine::Log::Line&) {});
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
        device = engine::RenderDevice::CreateHeadless(64, 64);
        picture = engine::Texture::Create(kSize, kSize, {200, 160, 90, 255});
    }
    ~Scene() {
        layerObject = nullptr;
        engine.reset();
    }

    brimful::BasicPaintableLayer* MakeLayer(bool collidable = true) {
        layerObject = engine::GameObject::Create("Layer");
        auto* layer = layerObject->AddComponent<brimful::BasicPaintableLayer>();
        layer->ChunkCountX = kChunks;
        layer->ChunkCountY = kChunks;
        layer->chunkTemplate = engine::Prefab("Chunk", [collidable](engine::GameObject& c) {
            c.AddComponent<engine::SpriteRenderer>()->SetEnabled(false);
            c.AddComponent<brimful::SingleTextureSource>();
            if (collidable) {
                c.AddComponent<brimful::CollidableChunk>();
                c.AddComponent<brimful::QuadTreeChunkCollider>();
            } else {
                c.AddComponent<brimful::PaintableChunk>();
            }
        });
        layer->OriginalTexture = picture;
        layer->SpawnChunks();
        layer->Initialize();
        layer->InitChunks(Raw());
        return layer;
    }
    std::span<const engine::Color32> Raw() const { return {picture->Pixels(), picture->PixelData().size()}; }
    // One frame's work of the chunks: the painted ones upload their painted rectangle to the device
    // (or, before their first copy, mark it and are copied whole here) and those whose runs changed
    // refresh their colliders.
    // Without the device (no copies made at all, so the painted rows are only marked), the step is the
    // colliders' refresh alone.
    void Step(brimful::BasicPaintableLayer& layer, bool withDevice = true) {
        for (const auto& handle : layer.Chunks()) {
            brimful::PaintableChunk* chunk = handle.Get();
            const bool upload = chunk->painted && withDevice;
            chunk->Step();
            if (upload) device->NativeTexture(*chunk->TextureSource()->Texture());
        }
    }

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::RenderDevice> device;
    std::shared_ptr<engine::Texture> picture;
    engine::GameObject* layerObject = nullptr;
};

// The plain write: the brush's pixels cleared in a flat 1024 × 1024 array, run by run as the brush
// gives them (its columns).
void PlainErase(std::vector<uint32_t>& pixels, const brimful::Shape& disk, brimful::Vector2Int corner) {
    for (size_t k = 0; k < disk.Ranges.size(); ++k) {
        const int x = corner.x + static_cast<int>(k);
        uint32_t* p = pixels.data() + x;
        for (int y = corner.y + disk.Ranges[k].Min; y <= corner.y + disk.Ranges[k].Max; ++y)
            p[static_cast<size_t>(y) * kSize] = 0;
    }
}

// The same pixels cleared row by row, each row's span at once (the spans worked out beforehand): the
// cheapest way to write them.
struct Span {
    int row, first, count;
};
std::vector<Span> Spans(const brimful::Shape& disk) {
    std::vector<Span> spans;
    for (int row = 0; row <= 2 * kRadius; ++row) {
        // The disk is convex: its columns holding the row form one span.
        int first = -1, last = -2;
        for (size_t k = 0; k < disk.Ranges.size(); ++k)
            if (disk.Ranges[k].isWithin(row)) {
                if (first < 0) first = static_cast<int>(k);
                last = static_cast<int>(k);
            }
        if (first >= 0) spans.push_back({row, first, last - first + 1});
    }
    return spans;
}
void PlainEraseRows(std::vector<uint32_t>& pixels, const brimful::Shape& disk, brimful::Vector2Int corner) {
    static const std::vector<Span> spans = Spans(disk);
    for (const Span& s : spans)
        std::fill_n(pixels.data() + static_cast<size_t>(corner.y + s.row) * kSize + corner.x + s.first,
                    s.count, 0u);
}

// The plain per-pixel write in the array's own order: row by row over the disk's box, each pixel whose
// centre lies inside the disk (the brush's own test, in integers) is cleared on its own.
void PlainErasePixels(std::vector<uint32_t>& pixels, const brimful::Shape&, brimful::Vector2Int corner) {
    constexpr int kSquare = kRadius * kRadius;
    for (int j = 0; j <= 2 * kRadius; ++j) {
        uint32_t* row = pixels.data() + static_cast<size_t>(corner.y + j) * kSize + corner.x;
        const int dy = kRadius - j;
        for (int i = 0; i <= 2 * kRadius; ++i) {
            const int dx = kRadius - i;
            if (dx * dx + dy * dy < kSquare) row[i] = 0;
        }
    }
}

// Nanoseconds of one plain erase, the best of several batches.
template <class Write>
double PlainNanoseconds(Write write) {
    const brimful::Shape disk = brimful::Shape::GenerateShapeCircle(kRadius);
    std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, 0xffffffffu);
    const auto centres = Centres();
    double best = 1e30;
    for (int batch = 0; batch < 20; ++batch) {
        const auto start = Clock::now();
        for (int rep = 0; rep < 4; ++rep)
            for (brimful::Vector2Int c : centres) {
                write(pixels, disk, {c.x - kRadius, c.y - kRadius});
                benchmark::ClobberMemory();
            }
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                          static_cast<double>(4 * centres.size());
        best = std::min(best, ns);
    }
    return best;
}

void BM_EraseDisk(benchmark::State& state) {
    Scene scene;
    brimful::BasicPaintableLayer* layer = scene.MakeLayer();
    const bool withDevice = state.range(0) != 4;
    scene.Step(*layer, withDevice);
    const brimful::Shape disk = brimful::Shape::GenerateShapeCircle(kRadius);
    const auto centres = Centres();
    size_t next = 0;
    double erased = 0.0;
    for (auto _ : state) {
        if (next == centres.size()) {
            // Every disk has been cleared once: the layer is solid again before the next round.
            state.PauseTiming();
            layer->InitChunks(scene.Raw());
            for (const auto& c : layer->Chunks())
                c->painted = true;
            scene.Step(*layer, withDevice);
            next = 0;
            state.ResumeTiming();
        }
        const brimful::Vector2Int c = centres[next++];
        // 0: the whole erase and the chunks' frame step; 1: the paint alone; 2: the runs alone; 3: the
        // pixels alone; 4: the paint and the step with no device copy (the colliders' part).
        const int64_t mode = state.range(0);
        layer->Paint(brimful::PaintingParameters(
            disk, {c.x - kRadius, c.y - kRadius}, {0, 0, 0, 0},
            mode == 2 ? brimful::PaintingMode::NONE : brimful::PaintingMode::REPLACE_COLOR,
            mode == 3 ? brimful::DestructionMode::NONE : brimful::DestructionMode::DESTROY));
        if (mode == 0 || mode == 4) scene.Step(*layer, withDevice);
        erased += 1.0;
    }
    state.counters["erases"] = erased;
    static const char* const kLabels[] = {"whole", "paint", "runs only", "pixels only", "no device copy"};
    state.SetLabel(kLabels[state.range(0)]);
}

// The ratio on its own: erases timed by hand against the plain writes measured in the same process.
void BM_EraseDiskRatio(benchmark::State& state) {
    const double plain = PlainNanoseconds(PlainErasePixels);
    const double plainColumns = PlainNanoseconds(PlainErase);
    const double plainRows = PlainNanoseconds(PlainEraseRows);
    Scene scene;
    brimful::BasicPaintableLayer* layer = scene.MakeLayer();
    scene.Step(*layer);
    const brimful::Shape disk = brimful::Shape::GenerateShapeCircle(kRadius);
    const auto centres = Centres();
    double best = 1e30;
    for (auto _ : state) {
        // One round over every disk, timed as a whole; the layer is made solid again between rounds.
        const auto start = Clock::now();
        for (brimful::Vector2Int c : centres) {
            layer->Paint(brimful::PaintingParameters(disk, {c.x - kRadius, c.y - kRadius}, {0, 0, 0, 0},
                                                     brimful::PaintingMode::REPLACE_COLOR,
                                                     brimful::DestructionMode::DESTROY));
            scene.Step(*layer);
        }
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                          static_cast<double>(centres.size());
        best = std::min(best, ns);
        state.PauseTiming();
        layer->InitChunks(scene.Raw());
        for (const auto& c : layer->Chunks())
            c->painted = true;
        scene.Step(*layer);
        state.ResumeTiming();
    }
    // ratio: against the plain per-pixel write in row order; the column-order write (slowed by the
    // stride) and the row spans cleared at once (memory bandwidth alone) bound it from both sides.
    state.counters["erase_ns"] = best;
    state.counters["plain_ns"] = plain;
    state.counters["ratio"] = best / plain;
    state.counters["plain_columns_ns"] = plainColumns;
    state.counters["ratio_vs_columns"] = best / plainColumns;
    state.counters["plain_row_spans_ns"] = plainRows;
    state.counters["ratio_vs_row_spans"] = best / plainRows;
}

// The plain writes on their own: 0 the per-pixel write in row order (the baseline), 1 the column-order
// write, 2 the row spans cleared at once.
void BM_PlainErase(benchmark::State& state) {
    const brimful::Shape disk = brimful::Shape::GenerateShapeCircle(kRadius);
    std::vector<uint32_t> pixels(static_cast<size_t>(kSize) * kSize, 0xffffffffu);
    const auto centres = Centres();
    size_t next = 0;
    const int64_t mode = state.range(0);
    for (auto _ : state) {
        const brimful::Vector2Int c = centres[next];
        next = (next + 1) % centres.size();
        const brimful::Vector2Int corner{c.x - kRadius, c.y - kRadius};
        if (mode == 0)
            PlainErasePixels(pixels, disk, corner);
        else if (mode == 1)
            PlainErase(pixels, disk, corner);
        else
            PlainEraseRows(pixels, disk, corner);
        benchmark::ClobberMemory();
    }
    static const char* const kLabels[] = {"per pixel, rows", "per pixel, columns", "row spans"};
    state.SetLabel(kLabels[mode]);
}

// Spawning the 256 chunks, copying their pixels, scanning their runs and their first collider refresh.
void BM_LayerSetUp(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        brimful::BasicPaintableLayer* layer = scene.MakeLayer();
        for (const auto& c : layer->Chunks())
            c->Step();
        state.PauseTiming();
        engine::DestroyImmediate(scene.layerObject);
        state.ResumeTiming();
    }
    state.SetLabel("1024 x 1024, 16 x 16 chunks");
}

// What a block's brush does: the same disk erased from a collider layer (pixels and runs) and a sprite
// layer (pixels), both stepped; for scale against the one-layer erase above.
void BM_BrushErase(benchmark::State& state) {
    Scene scene;
    brimful::BasicPaintableLayer* primary = scene.MakeLayer(true);
    brimful::BasicPaintableLayer* secondary = scene.MakeLayer(false);
    auto* brush = engine::GameObject::Create("Brush")->AddComponent<brimful::ClickAndDestroyOptimized>();
    brush->circleSize = kRadius;
    brush->primaryLayer = primary;
    brush->secondaryLayer = secondary;
    scene.Step(*primary);
    scene.Step(*secondary);
    const auto centres = Centres();
    size_t next = 0;
    for (auto _ : state) {
        if (next == centres.size()) {
            state.PauseTiming();
            for (brimful::BasicPaintableLayer* layer : {primary, secondary}) {
                layer->InitChunks(scene.Raw());
                for (const auto& c : layer->Chunks())
                    c->painted = true;
                scene.Step(*layer);
            }
            next = 0;
            state.ResumeTiming();
        }
        const brimful::Vector2Int c = centres[next++];
        // The middle of the centre pixel, in world units (the layers sit at the origin).
        brush->Erase(
            {(static_cast<float>(c.x) + 0.5f) / 200.0f, (static_cast<float>(c.y) + 0.5f) / 200.0f, 0.0f});
        scene.Step(*primary);
        scene.Step(*secondary);
    }
}

}  // namespace

BENCHMARK(BM_EraseDisk)->Unit(benchmark::kMicrosecond)->DenseRange(0, 4);
BENCHMARK(BM_EraseDiskRatio)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_BrushErase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainErase)->Unit(benchmark::kMicrosecond)->DenseRange(0, 2);
BENCHMARK(BM_LayerSetUp)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
