// Carving a sand or ice block: the whole carve against the library calls it is made of, and one frame of
// dragging the shovel across a block of the default size.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Triangulator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceColliderGenerator.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/substance/SubstanceTemplates.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

namespace {

using engine::Vector2;
using Clock = std::chrono::steady_clock;

constexpr float kBrush = 0.32f;

std::vector<Vector2> Circle(Vector2 c, float r, int n = 32) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

// A level-like scene: a default spawner with a pool of small dynamic drops.
struct Scene {
    Scene() {
        engine::Log::SetSink([](const engine::Log::Line&) {});
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
        engine::Random::Seed(7);
        brimful::SubstanceTemplates::Register();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<brimful::Spawner>(root->transform());
        spawner->SetAsDefault();
        spawner->AddPool("water", engine::Prefab("water", [](engine::GameObject& go) {
                             go.AddComponent<engine::Rigidbody2D>()->SetMass(0.02f);
                             go.AddComponent<engine::CircleCollider2D>()->SetRadius(0.08f);
                             go.AddComponent<brimful::Spawnable>()->poolId = "water";
                         }));
    }
    ~Scene() {
        spawner.reset();
        engine.reset();
    }
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* root = nullptr;
    std::unique_ptr<brimful::Spawner> spawner;
};

// A block of cols x rows cells of 32 px (0.16 units each) with an opaque picture.
brimful::SubstanceSpawner* MakeBlock(int cols, int rows) {
    engine::Resources::Register("Items/BenchBlock", [cols, rows](engine::GameObject& root) {
        brimful::SubstanceTemplates::Build(root, brimful::SubstanceTemplates::Kind::Sand, "sand_blue",
                                           "water");
        // Replace the picture by an opaque one of the asked size and lay the grid out again.
        auto* generator = root.GetComponentInChildren<brimful::SubstanceColliderGenerator>(true);
        auto* sr = generator->spriteRenderer.Get();
        sr->sprite =
            engine::Sprite::Create(engine::Texture::Create(cols * 32, rows * 32, {200, 160, 90, 255}),
                                   {0.5f, 0.5f}, brimful::SubstanceTemplates::PixelsPerUnit);
        float hw = cols * 0.08f, hh = rows * 0.08f;
        auto* ds = root.GetComponentInChildren<brimful::DestructibleSprite>(true);
        ds->polygonCollider->SetPoints(std::vector<Vector2>{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
        generator->substanceCollidersContainer->transform()->SetLocalPosition({-hw, -hh, 0});
        generator->GenerateSubstanceColliders();
    });
    auto* go = engine::Instantiate("Items/BenchBlock");
    auto* block = go->GetComponent<brimful::SubstanceSpawner>();
    block->substanceID = "water";
    return block;
}

// What the brush does after carving: releases the enabled cells whose centres lie within the brush.
int Release(Vector2 at, std::array<engine::Collider2D*, 64>& hits) {
    engine::Physics2D::SyncTransforms();
    int n = engine::Physics2D::OverlapCircle(at, kBrush, hits,
                                             engine::LayerMask::Bit(brimful::SubstanceCollider::Layer()));
    int released = 0;
    for (int i = 0; i < n; ++i) {
        auto* cell = hits[static_cast<size_t>(i)]->GetComponent<brimful::SubstanceCollider>();
        if (!cell || !cell->IsEnabled()) continue;
        engine::Vector3 p = cell->transform()->Position();
        if ((Vector2{p.x, p.y} - at).SqrMagnitude() > kBrush * kBrush) continue;
        cell->SpawnSubstance();
        ++released;
    }
    return released;
}

// The library calls alone of one carve: the Clipper difference, the CGAL triangulation and the Box2D
// fixtures of the pieces, on the same outline, on a body of its own.
double LibraryCallsSeconds(const ClipperLib::Paths& outline, const ClipperLib::Path& carve, b2World& world) {
    auto t0 = Clock::now();
    ClipperLib::Clipper clipper;
    ClipperLib::PolyTree tree;
    clipper.AddPaths(outline, ClipperLib::ptSubject, true);
    clipper.AddPath(carve, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    engine::Triangulation tri;
    engine::Triangulator::Append(tree, tri);
    auto t1 = Clock::now();
    // The pieces themselves are made outside the timing: only the simulation's own calls count.
    auto pieces =
        engine::ConvexDecomposer::FromTriangulation(tri, brimful::SpriteBoolean::precision, 0.0075f, 1e-5f)
            .pieces;
    auto t2 = Clock::now();
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    for (const auto& piece : pieces) {
        b2PolygonShape shape;
        shape.Set(reinterpret_cast<const b2Vec2*>(piece.data()), static_cast<int32>(piece.size()));
        body->CreateFixture(&shape, 0.0f);
    }
    auto t3 = Clock::now();
    world.DestroyBody(body);
    return std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
}

void BM_CarveWholeVersusLibraries(benchmark::State& state) {
    Scene scene;
    auto* block = MakeBlock(40, 40);
    scene.engine->RunFrames(1);
    auto* sprite = block->destructibleSprite.Get();
    // 50 earlier holes, spread over the block (6.4 x 6.4 units) without touching one another much.
    engine::Random::Seed(3);
    for (int i = 0; i < 50; ++i)
        sprite->Carve(
            Circle({engine::Random::Range(-2.9f, 2.9f), engine::Random::Range(-2.9f, 2.9f)}, kBrush));
    scene.engine->RunFrames(1);
    const ClipperLib::Paths start = sprite->polygons;
    std::array<engine::Collider2D*, 64> hits{};
    b2World world({0, 0});
    double whole = 0.0, libraries = 0.0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sprite->polygons = start;
        Vector2 at{-2.0f + 0.37f * static_cast<float>(i % 12), 0.15f * static_cast<float>(i % 7)};
        ++i;
        std::vector<Vector2> circle = Circle(at, kBrush);
        ClipperLib::Path carve;
        for (Vector2 p : circle)
            carve.push_back({static_cast<ClipperLib::cInt>(p.x * 100000.0f),
                             static_cast<ClipperLib::cInt>(p.y * 100000.0f)});
        libraries += LibraryCallsSeconds(start, carve, world);
        state.ResumeTiming();
        auto t0 = Clock::now();
        sprite->Carve(circle);
        Release(at, hits);  // rebuilds the collider (SyncTransforms) and releases the cells
        auto t1 = Clock::now();
        whole += std::chrono::duration<double>(t1 - t0).count();
        state.PauseTiming();
        brimful::SubstanceSpawner::ClearWaters();
        for (auto& cell : block->substanceColliders)
            if (cell) cell->collider->SetEnabled(true);
        engine::Physics2D::SyncTransforms();
        state.ResumeTiming();
    }
    state.counters["whole_over_libraries"] = libraries > 0.0 ? whole / libraries : 0.0;
    state.counters["whole_ms"] = whole * 1000.0 / static_cast<double>(state.iterations());
    state.counters["libraries_ms"] = libraries * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CarveWholeVersusLibraries)->Unit(benchmark::kMillisecond);

void BM_ShovelDragFrame(benchmark::State& state) {
    Scene scene;
    auto* block = MakeBlock(10, 6);  // the default block, 1.6 x 0.96 units
    scene.engine->RunFrames(1);
    auto* sprite = block->destructibleSprite.Get();
    const ClipperLib::Paths start = sprite->polygons;
    std::array<engine::Collider2D*, 64> hits{};
    int step = 0, released = 0;
    double frames = 0.0;
    for (auto _ : state) {
        // The pointer sweeps across the block and back, 0.05 units per frame.
        int k = step % 64;
        float x = -0.8f + 0.05f * static_cast<float>(k < 32 ? k : 64 - k);
        Vector2 at{x, 0.1f};
        auto t0 = Clock::now();
        sprite->Carve(Circle(at, kBrush));
        released += Release(at, hits);
        engine::PhysicsWorld::Get().Step(0.02f);
        frames += std::chrono::duration<double>(Clock::now() - t0).count();
        if (++step % 64 == 0) {
            state.PauseTiming();
            sprite->polygons = start;
            brimful::SubstanceSpawner::ClearWaters();
            for (auto& cell : block->substanceColliders)
                if (cell) cell->collider->SetEnabled(true);
            engine::Physics2D::SyncTransforms();
            state.ResumeTiming();
        }
    }
    state.counters["frame_ms"] = frames * 1000.0 / static_cast<double>(state.iterations());
    state.counters["cells_per_frame"] =
        static_cast<double>(released) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShovelDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
