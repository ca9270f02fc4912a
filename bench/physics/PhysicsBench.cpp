// Cost of the engine's physics layer over plain Box2D: circles of radius 0.08 (water drops) settling in
// a static cup, stepped by the engine and by a bare Box2D world holding the same bodies, in lockstep in
// one run; "ratio" is engine time over bare time (1.05 means 5 % more). Also the drops' neighbour test:
// 1000 circle overlaps of radius 0.1 among 1000 bodies. Continuous physics (sweeps against fixed
// bodies) is most of the bare cost in deep piles, so the settling runs with it on and off.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kRadius = 0.08f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 150;  // 3 s of play
constexpr int kWaterLayer = 4;

struct Wall {
    Vector2 center, size;
};
// A cup 6 wide and 12 high, open at the top.
const Wall kCup[] = {{{0, -0.25f}, {6.5f, 0.5f}}, {{-3.25f, 6}, {0.5f, 12}}, {{3.25f, 6}, {0.5f, 12}}};

// Drop starting points: a grid inside the cup, slightly jittered so that the pile is not a lattice.
std::vector<Vector2> DropPoints(int count) {
    std::vector<Vector2> out;
    const float spacing = 0.17f;
    const int columns = 33;
    for (int i = 0; i < count; ++i) {
        int col = i % columns, row = i / columns;
        float jitter = static_cast<float>((i * 7919) % 13) * 0.002f;
        out.push_back({-2.8f + col * spacing + jitter, 0.2f + row * spacing});
    }
    return out;
}

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

// The same scene in a bare Box2D world, built the way the engine builds it.
struct RawScene {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> drops;

    RawScene(int count, bool continuous) {
        world.SetContinuousPhysics(continuous);
        for (const Wall& w : kCup) {
            b2BodyDef def;
            def.position = B2(w.center);
            b2Body* body = world.CreateBody(&def);
            Vector2 h = w.size * 0.5f;
            b2Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            b2PolygonShape box;
            box.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
        }
        for (Vector2 p : DropPoints(count)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = B2(p);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            b2MassData md;
            body->GetMassData(&md);
            md.I *= 1.0f / md.mass;
            md.mass = 1.0f;
            body->SetMassData(&md);
            drops.push_back(body);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

// The scene as game objects in a headless engine.
struct EngineScene {
    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
    std::vector<CircleCollider2D*> drops;

    explicit EngineScene(int count, bool continuous = true) {
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>(kStep));
        world = &PhysicsWorld::Get();
        world->SetContinuousPhysics(continuous);
        for (const Wall& w : kCup) {
            GameObject* go = GameObject::Create("wall");
            go->transform()->SetPosition({w.center.x, w.center.y, 0});
            go->AddComponent<BoxCollider2D>()->SetSize(w.size);
        }
        for (Vector2 p : DropPoints(count)) {
            GameObject* go = GameObject::Create("drop");
            go->SetLayer(kWaterLayer);
            go->transform()->SetPosition({p.x, p.y, 0});
            go->AddComponent<Rigidbody2D>();
            auto* c = go->AddComponent<CircleCollider2D>();
            c->SetRadius(kRadius);
            drops.push_back(c);
        }
        world->SyncTransforms();
    }
    void Step() { world->FixedStep(kStep); }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_SettleCirclesInCup(benchmark::State& state) {
    Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bool continuous = state.range(1) != 0;
    double engineTotal = 0, rawTotal = 0;
    int awake = 0;
    for (auto _ : state) {
        RawScene raw(count, continuous);
        EngineScene scene(count, continuous);
        double engineTime = 0, rawTime = 0;
        // Alternate the two worlds step by step so that both see the same machine state.
        for (int i = 0; i < kSettleSteps; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            raw.Step();
            auto t1 = std::chrono::steady_clock::now();
            scene.Step();
            auto t2 = std::chrono::steady_clock::now();
            rawTime += Seconds(t1 - t0);
            engineTime += Seconds(t2 - t1);
        }
        state.SetIterationTime(engineTime);
        engineTotal += engineTime;
        rawTotal += rawTime;
        awake = 0;
        for (auto* d : scene.drops)
            awake += d->AttachedRigidbody()->IsAwake() ? 1 : 0;
    }
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
    state.counters["raw_ms_per_step"] =
        rawTotal * 1000.0 / (static_cast<double>(state.iterations()) * kSettleSteps);
    state.counters["engine_ms_per_step"] =
        engineTotal * 1000.0 / (static_cast<double>(state.iterations()) * kSettleSteps);
    state.counters["awake_at_end"] = awake;
}
// Arguments: drop count, continuous physics (the default) on or off.
BENCHMARK(BM_SettleCirclesInCup)
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every drop asks for its neighbours once, as drops do each physics step.
void BM_OverlapCircle1000Among1000(benchmark::State& state) {
    Log::SetEcho(false);
    EngineScene scene(1000);
    for (int i = 0; i < 100; ++i)
        scene.Step();  // let the pile form
    std::vector<Vector2> centers;
    for (auto* d : scene.drops) {
        Vector3 p = d->transform()->Position();
        centers.push_back({p.x, p.y});
    }
    ContactFilter2D filter = ContactFilter2D::Layers(LayerMask::Bit(kWaterLayer), false);
    std::array<Collider2D*, 16> results{};
    long found = 0;
    for (auto _ : state) {
        for (Vector2 c : centers)
            found += scene.world->OverlapCircle(c, 0.1f, filter, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found_per_query"] =
        static_cast<double>(found) /
        (static_cast<double>(state.iterations()) * static_cast<double>(centers.size()));
}
BENCHMARK(BM_OverlapCircle1000Among1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
