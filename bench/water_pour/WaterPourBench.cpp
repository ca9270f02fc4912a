// Cost of the game's whole fixed step with water poured into glasses, against plain Box2D stepping the
// same bodies. Eight pipes (blue and red, so drops mix) pour 1000 or 2000 drops into four glasses standing
// in a walled tray. A bare Box2D world lives alongside from the start, taking over every body the game
// makes or removes and its state before each step, and both are stepped in lockstep in one run. What is
// measured is the 3 s after the last drop has left its pipe: the engine runs whole frames of one fixed step
// each (the physics step with its callbacks, every drop's neighbour query and mixing, every glass's trigger
// queries, the pipes), the bare world only b2World::Step. "ratio" is engine time over bare time. The split:
// "engine_box2d_ms" is the engine's own b2World::Step inside its frame (the rest of the frame is the game's
// and the engine's work around it), "*_toi_ms" the continuous pass of each world, and
// "*_contacts" the pairs each broad phase holds on average (the continuous pass walks them all once per
// time of impact, so a world with more pairs pays more for the same bodies).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/items/SleepStart.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"
#include "game/water/PipeMix.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterTemplates.h"

using namespace engine;
using brimful::PipeMix;

namespace {

constexpr double kStep = 0.02;
constexpr int kMeasuredSteps = 150;  // 3 s of play after the pour
constexpr int kPipes = 8;

struct Wall {
    Vector2 center, size;
};
// A tray 9 wide with walls 8 high, its floor at y = -7.
const Wall kTray[] = {{{0, -7.25f}, {9.5f, 0.5f}}, {{-4.75f, -3}, {0.5f, 9}}, {{4.75f, -3}, {0.5f, 9}}};
const float kGlassX[] = {-3.0f, -1.0f, 1.0f, 3.0f};

// A bare Box2D world that holds a copy of every body of the game's and is handed the game's state before
// each of its steps: the bodies the game has made, respawned or removed since the last step, and every
// body's pose, velocity, sleep and sweep. Each step thus starts from the same state in both worlds, and
// the bare broad phase carries the same history as the game's (fattened boxes of fallen drops, pairs kept
// while they settle), which a copy made only after the pour would not.
struct RawWorld {
    // Placing a body re-fits its broad-phase box without the motion allowance a step gives it, which
    // leaves the bare world fewer pairs than the game's; poses are therefore handed over only once they
    // have drifted this far apart (velocities every step).
    static constexpr float kResyncDistance = 0.05f;
    static constexpr float kResyncAngle = 0.01f;
    struct Mirror {
        b2Body* copy = nullptr;
        b2Vec2 lastSeen{0, 0};
        const b2Fixture* firstFixture = nullptr;
        bool seen = false;
    };
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::unordered_map<b2Body*, Mirror> mirrors;

    explicit RawWorld(b2World& from) {
        world.SetGravity(from.GetGravity());
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        world.SetAllowSleeping(from.GetAllowSleeping());
    }
    b2Body* Copy(b2Body* b) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.gravityScale = b->GetGravityScale();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.awake = b->IsAwake();
        d.allowSleep = b->IsSleepingAllowed();
        d.enabled = b->IsEnabled();
        b2Body* copy = world.CreateBody(&d);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (d.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            copy->SetMassData(&md);
        }
        return copy;
    }
    // Before each step (outside the timing): the game's bodies and their state.
    void Sync(b2World& from) {
        for (auto& [body, m] : mirrors)
            m.seen = false;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            auto [it, added] = mirrors.try_emplace(b);
            Mirror& m = it->second;
            // A body freed and made again in one frame may come back at the same address; it then
            // appears far from where it was last seen (drops respawn at a pipe).
            const bool respawned = !added && b2DistanceSquared(m.lastSeen, b->GetPosition()) > 1.0f;
            // Colliders are attached after their body is made, and rebuilt when reshaped.
            const bool reshaped = !added && m.firstFixture != b->GetFixtureList();
            if (added || respawned || reshaped || m.copy->GetType() != b->GetType()) {
                if (m.copy) world.DestroyBody(m.copy);
                m.copy = Copy(b);
                m.firstFixture = b->GetFixtureList();
            }
            m.seen = true;
            m.lastSeen = b->GetPosition();
            b2Body* c = m.copy;
            const b2Vec2 cp = c->GetPosition(), bp = b->GetPosition();
            if (b2DistanceSquared(cp, bp) > kResyncDistance * kResyncDistance ||
                std::fabs(c->GetAngle() - b->GetAngle()) > kResyncAngle)
                c->SetTransform(b->GetPosition(), b->GetAngle());
            if (c->IsAwake() != b->IsAwake()) c->SetAwake(b->IsAwake());
            c->SetLinearVelocity(b->GetLinearVelocity());
            c->SetAngularVelocity(b->GetAngularVelocity());
            if (c->IsBullet() != b->IsBullet()) c->SetBullet(b->IsBullet());
        }
        for (auto it = mirrors.begin(); it != mirrors.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            world.DestroyBody(it->second.copy);
            it = mirrors.erase(it);
        }
    }
    void Step(int velocityIterations, int positionIterations) {
        world.Step(static_cast<float>(kStep), velocityIterations, positionIterations);
    }
};

// The game scene: tray, glasses, pipes and the drop pool, poured out.
struct PourScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<brimful::Spawner> spawner;

    explicit PourScene(int drops) {
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>(kStep));
        engine->AddSystem(std::make_unique<AudioSystem>(AudioSystem::Backend::Silent));
        engine->AddSystem(std::make_unique<RenderSystem>());
        Random::Seed(1234);
        brimful::ColorTemplate::SetCurrent(
            brimful::ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json"));
        brimful::WaterTemplates::Register();
        brimful::PipeMixTemplate::Register();
        GameObject* pools = GameObject::Create("Pools");
        spawner = std::make_unique<brimful::Spawner>(pools->transform());
        spawner->SetAsDefault();
        brimful::WaterTemplates::AddPools(*spawner);

        for (const Wall& w : kTray) {
            GameObject* go = GameObject::Create("wall");
            go->transform()->SetPosition({w.center.x, w.center.y, 0});
            go->AddComponent<BoxCollider2D>()->SetSize(w.size);
        }
        float glassY = -7.0f + brimful::GlassTemplate::OuterSize().y * 0.5f + 0.01f;
        for (float x : kGlassX) {
            GameObject* go = Instantiate(brimful::GlassTemplate::Path, nullptr, {x, glassY, 0}, Quaternion());
            auto* glass = go->GetComponent<brimful::Glass>();
            glass->Deserialize(R"({"lockRotation":false,"colorDataIndex":3,"colorDataName":"Purple"})");
            if (glass->sleepStart) glass->sleepStart->Simulate();
        }
        for (int i = 0; i < kPipes; ++i) {
            float x = kGlassX[i / 2] + (i % 2 == 0 ? -0.25f : 0.25f);
            GameObject* go = Instantiate(PipeMixTemplate(), nullptr, {x, 2.0f + 0.3f * (i % 2), 0},
                                         Quaternion::Euler(0, 0, -90));
            auto* pipe = go->GetComponent<PipeMix>();
            PipeMix::Data d;
            d.velocity = 1.0f;
            d.spawnRadius = 0.1f;
            d.waterInterval = 0.02f;
            d.waterCount = drops / kPipes;
            d.colorDataName = i % 2 == 0 ? "Blue" : "Red";
            pipe->Deserialize(Json::ToText(d));
            pipe->Open();
        }
    }
    // Frames until every pipe is spent, and a little more, so the last drops are on their way.
    static int PourFrames(int drops) { return static_cast<int>(drops / kPipes * 0.02 / kStep) + 25; }
    static Prefab PipeMixTemplate() { return Resources::Load(brimful::PipeMixTemplate::Path); }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_PourIntoGlasses(benchmark::State& state) {
    Log::SetEcho(false);
    const int drops = static_cast<int>(state.range(0));
    double engineTotal = 0, rawTotal = 0;
    struct {
        double engineBox2d = 0, engineToi = 0, rawToi = 0, engineContacts = 0, rawContacts = 0;
    } split;
    int enabled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PourScene scene(drops);
        PhysicsWorld& physics = PhysicsWorld::Get();
        RawWorld raw(physics.World());
        // The pour itself, both worlds in lockstep (not measured).
        for (int i = 0; i < PourScene::PourFrames(drops); ++i) {
            raw.Sync(physics.World());
            raw.Step(physics.velocityIterations, physics.positionIterations);
            scene.engine->RunFrame();
        }
        state.ResumeTiming();
        double engineTime = 0, rawTime = 0;
        double engineBox2d = 0, engineToi = 0, rawToi = 0, engineContacts = 0, rawContacts = 0;
        // Alternate the two worlds step by step so that both see the same machine state.
        for (int i = 0; i < kMeasuredSteps; ++i) {
            raw.Sync(physics.World());
            auto t0 = std::chrono::steady_clock::now();
            raw.Step(physics.velocityIterations, physics.positionIterations);
            auto t1 = std::chrono::steady_clock::now();
            scene.engine->RunFrame();
            auto t2 = std::chrono::steady_clock::now();
            rawTime += Seconds(t1 - t0);
            engineTime += Seconds(t2 - t1);
            // Box2D's own timers of the step just run (milliseconds).
            engineBox2d += physics.World().GetProfile().step;
            engineToi += physics.World().GetProfile().solveTOI;
            rawToi += raw.world.GetProfile().solveTOI;
            engineContacts += physics.World().GetContactCount();
            rawContacts += raw.world.GetContactCount();
        }
        split.engineBox2d += engineBox2d;
        split.engineToi += engineToi;
        split.rawToi += rawToi;
        split.engineContacts += engineContacts;
        split.rawContacts += rawContacts;
        state.SetIterationTime(engineTime);
        engineTotal += engineTime;
        rawTotal += rawTime;
        enabled = brimful::WaterDrop::Count();
        state.PauseTiming();
        scene.spawner.reset();
        scene.engine.reset();
        brimful::ColorTemplate::SetCurrent(nullptr);
        state.ResumeTiming();
    }
    double steps = static_cast<double>(state.iterations()) * kMeasuredSteps;
    state.counters["ratio"] = rawTotal > 0 ? engineTotal / rawTotal : 0;
    state.counters["raw_ms_per_step"] = rawTotal * 1000.0 / steps;
    state.counters["engine_ms_per_step"] = engineTotal * 1000.0 / steps;
    state.counters["drops"] = enabled;
    state.counters["engine_box2d_ms"] = split.engineBox2d / steps;
    state.counters["engine_toi_ms"] = split.engineToi / steps;
    state.counters["raw_toi_ms"] = split.rawToi / steps;
    state.counters["engine_contacts"] = split.engineContacts / steps;
    state.counters["raw_contacts"] = split.rawContacts / steps;
}
BENCHMARK(BM_PourIntoGlasses)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
