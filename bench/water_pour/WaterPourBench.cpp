// Cost of the game's frame with water poured into glasses, against plain Box2D stepping the same bodies.
// Eight pipes pour 1000 or 2000 drops into four glasses standing in a walled tray, either of two colours
// that mix (blue and red) or of two that have no mixing rule (purple and green, whose neighbour queries
// the colour grid cannot skip). A bare Box2D world lives alongside from the start, taking over every body
// the game makes or removes and its state before each step, and both are stepped in lockstep in one run.
//
// Measured, in each iteration:
// - the 3 s after the last drop has left its pipe: the engine runs whole frames of one fixed step each
//   (the physics step with its callbacks, every drop's neighbour query and mixing, every glass's trigger
//   queries, the pipes) and, apart, the water picture of that frame; the bare world only b2World::Step.
//   "step_ms" is the frame without the picture, "picture_ms" the picture, "frame_ms" both (the pixels
//   themselves are not drawn: the scene has no render device). "ratio" is step_ms over the bare step at
//   the same length scale (the bare world sweeps the same steps as the game's, those in which a body
//   other than the drops moves fast). "pairs_per_drop" counts the pairs the broad phase holds, per drop.
// - the pour itself, from the first drop to the last leaving its pipe: "pour_step_ms" the game's frame
//   without the picture while the pipes spawn drops, "pour_ratio" that over the bare step.
// - the water at rest, 30 s after the last drop has left its pipe: "rest_step_ms" and
//   "rest_pairs_per_drop" over 50 frames, "rest_awake" the bodies still awake.
// - the same pour at today's setting (length scale 1, the simulation's own sleeping only), for the
//   "speedup" (today's step over step_ms); with --benchmark_filter=Today the rest at today's setting too.
// - the same 3 s again with each world mostly to itself: the game plays the same pour once more and the
//   bare world takes the same steps from a log of what it was told in lockstep, the two taking turns in
//   runs of ten steps. "alone_step_ms" and "alone_raw_ms" are their steps, "alone_ratio" the one over the
//   other, "alone_box2d_ms" the game's own b2World::Step among them; "alone_pairs_per_drop" and
//   "alone_raw_pairs_per_drop" match the lockstep counts when both worlds went the same way. In lockstep each
//   world's step finds the other's memory in the caches; alone, the bare world keeps its own between its
//   steps, while the game's own work goes through them.
// - then 1 s more of Box2D alone in both worlds, still in turns, the engine doing nothing in between:
//   "bare_game_ms" the game's b2World::Step, "bare_raw_ms" the bare one's, "bare_ratio" the one over the
//   other, with both worlds' pairs. Set against the turns above, it tells apart what the engine's work
//   between steps costs the game's Box2D step (through the caches) from how each world holds its bodies
//   and contacts in memory.
//
// The split: "box2d_ms" is the engine's own b2World::Step inside its frame ("own_ms" the rest of the frame
// and "own_ratio" the frame over that step, figures that the machine's noise touches less than "ratio"),
// "toi_ms" and "raw_toi_ms" the continuous pass of each world, "raw_pairs_per_drop" the bare world's pairs
// per drop.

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
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/items/SleepStart.h"
#include "game/util/Spawner.h"
#include "game/water/ColorTemplate.h"
#include "game/water/Glass.h"
#include "game/water/GlassTemplate.h"
#include "game/water/PipeMix.h"
#include "game/water/PipeMixTemplate.h"
#include "game/water/WaterCamera.h"
#include "game/water/WaterDrop.h"
#include "game/water/WaterTemplates.h"

using namespace engine;
using brimful::PipeMix;
using brimful::WaterDrop;

namespace {

constexpr double kStep = 0.02;
constexpr int kMeasuredSteps = 150;  // 3 s of play after the pour
constexpr int kRestSteps = 50;
constexpr int kBareSteps = 50;  // Box2D alone in both worlds, after their turns
constexpr int kPipes = 8;

struct Wall {
    Vector2 center, size;
};
// A tray 9 wide with walls 8 high, its floor at y = -7.
const Wall kTray[] = {{{0, -7.25f}, {9.5f, 0.5f}}, {{-4.75f, -3}, {0.5f, 9}}, {{4.75f, -3}, {0.5f, 9}}};
const float kGlassX[] = {-3.0f, -1.0f, 1.0f, 3.0f};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One b2World::Step of a fixed step, timed (seconds).
double TimedStep(b2World& world, int velocityIterations, int positionIterations) {
    const auto t0 = std::chrono::steady_clock::now();
    world.Step(static_cast<float>(kStep), velocityIterations, positionIterations);
    return Seconds(std::chrono::steady_clock::now() - t0);
}

// Steps of two worlds taking turns in runs of ten, so that only a run's first step finds the other world's
// memory in the caches and the host's slower and faster spells fall on both alike.
template <class First, class Second>
void InTurns(int steps, First first, Second second) {
    constexpr int kRun = 10;
    for (int i = 0; i < steps; i += kRun) {
        for (int k = i; k < i + kRun && k < steps; ++k)
            first();
        for (int k = i; k < i + kRun && k < steps; ++k)
            second();
    }
}

// What a bare world is told before each of its steps, kept so that the same steps can be taken again later
// in a world that then has the machine to itself.
struct SyncLog {
    // A body as made: its definition, its shapes (copied, as the game's go with its bodies) and its mass.
    struct Shape {
        b2Shape::Type type = b2Shape::e_circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        std::vector<b2Vec2> chain;  // with the ghost vertices first and last
    };
    struct Body {
        b2BodyDef def;
        std::vector<b2FixtureDef> fixtures;  // shape pointers unset; see shapes
        std::vector<Shape> shapes;
        b2MassData mass{};
    };
    struct Op {
        enum Kind : uint8_t { kCreate, kDestroy, kPlace, kAwake, kVelocity, kBullet } kind;
        bool flag = false;
        int id = 0;      // the copy's number
        int body = 0;    // kCreate: index into bodies
        b2Vec2 v{0, 0};  // position or velocity
        float a = 0;     // angle or angular velocity
    };
    struct Step {
        size_t opsEnd = 0;  // this step's ops end here in ops
        bool continuous = false;
    };
    std::vector<Body> bodies;
    std::vector<Op> ops;
    std::vector<Step> steps;

    static Body Describe(b2Body* b) {
        Body r;
        b2BodyDef& d = r.def;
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
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            r.fixtures.push_back(fd);
            Shape sh;
            sh.type = f->GetShape()->GetType();
            switch (sh.type) {
                case b2Shape::e_circle:
                    sh.circle = *static_cast<const b2CircleShape*>(f->GetShape());
                    break;
                case b2Shape::e_polygon:
                    sh.polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
                    break;
                case b2Shape::e_edge:
                    sh.edge = *static_cast<const b2EdgeShape*>(f->GetShape());
                    break;
                default: {
                    const auto* c = static_cast<const b2ChainShape*>(f->GetShape());
                    sh.chain.push_back(c->m_prevVertex);
                    sh.chain.insert(sh.chain.end(), c->m_vertices, c->m_vertices + c->m_count);
                    sh.chain.push_back(c->m_nextVertex);
                }
            }
            r.shapes.push_back(std::move(sh));
        }
        if (d.type == b2_dynamicBody) b->GetMassData(&r.mass);
        return r;
    }
    static b2Body* Make(b2World& world, const Body& r) {
        b2Body* copy = world.CreateBody(&r.def);
        for (size_t i = 0; i < r.fixtures.size(); ++i) {
            b2FixtureDef fd = r.fixtures[i];
            const Shape& sh = r.shapes[i];
            b2ChainShape chain;
            switch (sh.type) {
                case b2Shape::e_circle:
                    fd.shape = &sh.circle;
                    break;
                case b2Shape::e_polygon:
                    fd.shape = &sh.polygon;
                    break;
                case b2Shape::e_edge:
                    fd.shape = &sh.edge;
                    break;
                default:
                    chain.CreateChain(sh.chain.data() + 1, static_cast<int32>(sh.chain.size() - 2),
                                      sh.chain.front(), sh.chain.back());
                    fd.shape = &chain;
            }
            copy->CreateFixture(&fd);
        }
        if (r.def.type == b2_dynamicBody) copy->SetMassData(&r.mass);
        return copy;
    }
    // Carries out one op on a world whose copies are numbered as the log numbers them.
    void Apply(b2World& world, std::vector<b2Body*>& copies, const Op& o) const {
        const auto id = static_cast<size_t>(o.id);
        if (o.kind == Op::kCreate) {
            if (copies.size() <= id) copies.resize(id + 1);
            copies[id] = Make(world, bodies[static_cast<size_t>(o.body)]);
            return;
        }
        b2Body* c = copies[id];
        switch (o.kind) {
            case Op::kDestroy:
                world.DestroyBody(c);
                copies[id] = nullptr;
                break;
            case Op::kPlace:
                c->SetTransform(o.v, o.a);
                break;
            case Op::kAwake:
                c->SetAwake(o.flag);
                break;
            case Op::kVelocity:
                c->SetLinearVelocity(o.v);
                c->SetAngularVelocity(o.a);
                break;
            case Op::kBullet:
                c->SetBullet(o.flag);
                break;
            default:
                break;
        }
    }
};

// A bare world taking again, one step at a time, the steps a log holds.
struct LogReplay {
    const SyncLog& log;
    b2World world;
    std::vector<b2Body*> copies;
    size_t op = 0, next = 0;

    LogReplay(const SyncLog& from, b2Vec2 gravity, bool allowSleep) : log(from), world(gravity) {
        world.SetAllowSleeping(allowSleep);
    }
    // The next step, after what the log tells before it (seconds, the step alone).
    double Step(int velocityIterations, int positionIterations) {
        const SyncLog::Step& k = log.steps[next++];
        for (; op < k.opsEnd; ++op)
            log.Apply(world, copies, log.ops[op]);
        world.SetContinuousPhysics(k.continuous);
        return TimedStep(world, velocityIterations, positionIterations);
    }
};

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
        int id = -1;  // the copy's number in the log and in copies
        b2Vec2 lastSeen{0, 0};
        const b2Fixture* firstFixture = nullptr;
        bool seen = false;
    };
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::unordered_map<b2Body*, Mirror> mirrors;
    // Everything the world is told goes through the log, so that it can be told again to another.
    SyncLog log;
    std::vector<b2Body*> copies;

    explicit RawWorld(b2World& from) {
        world.SetGravity(from.GetGravity());
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        world.SetAllowSleeping(from.GetAllowSleeping());
    }
    void Tell(const SyncLog::Op& op) {
        log.ops.push_back(op);
        log.Apply(world, copies, op);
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
            if (added || respawned || reshaped ||
                copies[static_cast<size_t>(m.id)]->GetType() != b->GetType()) {
                if (!added) Tell({SyncLog::Op::kDestroy, false, m.id});
                log.bodies.push_back(SyncLog::Describe(b));
                m.id = static_cast<int>(copies.size());
                Tell({SyncLog::Op::kCreate, false, m.id, static_cast<int>(log.bodies.size() - 1)});
                m.firstFixture = b->GetFixtureList();
            }
            m.seen = true;
            m.lastSeen = b->GetPosition();
            const b2Body* c = copies[static_cast<size_t>(m.id)];
            const b2Vec2 cp = c->GetPosition(), bp = b->GetPosition();
            if (b2DistanceSquared(cp, bp) > kResyncDistance * kResyncDistance ||
                std::fabs(c->GetAngle() - b->GetAngle()) > kResyncAngle)
                Tell({SyncLog::Op::kPlace, false, m.id, 0, b->GetPosition(), b->GetAngle()});
            if (c->IsAwake() != b->IsAwake()) Tell({SyncLog::Op::kAwake, b->IsAwake(), m.id});
            Tell({SyncLog::Op::kVelocity, false, m.id, 0, b->GetLinearVelocity(), b->GetAngularVelocity()});
            if (c->IsBullet() != b->IsBullet()) Tell({SyncLog::Op::kBullet, b->IsBullet(), m.id});
        }
        // The game's world sweeps only steps in which something other than the drops moves fast.
        world.SetContinuousPhysics(SweepsNext(from));
        // In the order of the map, which a later replay of the log keeps.
        for (auto it = mirrors.begin(); it != mirrors.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            Tell({SyncLog::Op::kDestroy, false, it->second.id});
            it = mirrors.erase(it);
        }
        log.steps.push_back({log.ops.size(), world.GetContinuousPhysics()});
    }
    // Whether the game's world sweeps its next step (as PhysicsWorld::Step decides it).
    static bool SweepsNext(b2World& from) {
        const PhysicsWorld& physics = PhysicsWorld::Get();
        if (!physics.ContinuousPhysics()) return false;
        const float speed = physics.ToMetres(PhysicsWorld::kSweepSpeed);
        const float turn = PhysicsWorld::kSweepTurn * 3.14159265f / 180.0f;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
            if (!rb || rb->KeptOut() || b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled())
                continue;
            if (b->GetLinearVelocity().LengthSquared() > speed * speed ||
                std::fabs(b->GetAngularVelocity()) > turn)
                return true;
        }
        return false;
    }
};

// The game scene: tray, glasses, pipes and the drop pool, poured out.
struct PourScene {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<brimful::Spawner> spawner;
    brimful::WaterCamera* water = nullptr;

    // todays: length scale 1 and only the simulation's own sleeping, as the engine stepped before it had
    // a length scale and its own sleep speeds.
    PourScene(int drops, bool mixing, bool todays) {
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>(kStep));
        engine->AddSystem(std::make_unique<AudioSystem>(AudioSystem::Backend::Silent));
        engine->AddSystem(std::make_unique<RenderSystem>());
        if (todays) TodaysSetting(PhysicsWorld::Get());
        Screen::Set(540, 960);
        Random::Seed(1234);
        brimful::ColorTemplate::SetCurrent(
            brimful::ColorTemplate::Load(std::string(BRIMFUL_SOURCE_DIR) + "/content/colors.json"));
        brimful::WaterTemplates::Register();
        brimful::PipeMixTemplate::Register();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 0, -10});
        camGo->AddComponent<Camera>()->orthographicSize = 8;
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
            d.colorDataName = mixing ? (i % 2 == 0 ? "Blue" : "Red") : (i % 2 == 0 ? "Purple" : "Green");
            pipe->Deserialize(Json::ToText(d));
            pipe->Open();
        }
        // The picture is built apart from the frame, so that the two can be timed each on its own.
        water = brimful::WaterCamera::CreateRig();
        water->SetEnabled(false);
    }
    ~PourScene() {
        spawner.reset();
        engine.reset();
        brimful::ColorTemplate::SetCurrent(nullptr);
    }
    static void TodaysSetting(PhysicsWorld& physics) {
        physics.SetLengthScale(1.0f);
        physics.sleepLinearSpeed = 0.0f;
    }
    // Frames until every pipe is spent, and a little more, so the last drops are on their way.
    static int PourFrames(int drops) { return static_cast<int>(drops / kPipes * 0.02 / kStep) + 25; }
    // Frames from the last drop leaving its pipe to 30 s later.
    static int RestFrames() { return static_cast<int>(30.0 / kStep) - 25; }
    static Prefab PipeMixTemplate() { return Resources::Load(brimful::PipeMixTemplate::Path); }
    double Frame() {
        auto t0 = std::chrono::steady_clock::now();
        engine->RunFrame();
        return Seconds(std::chrono::steady_clock::now() - t0);
    }
    double Picture() {
        auto t0 = std::chrono::steady_clock::now();
        water->Refresh();
        return Seconds(std::chrono::steady_clock::now() - t0);
    }
    int AwakeBodies() {
        int n = 0;
        for (b2Body* b = PhysicsWorld::Get().World().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
        return n;
    }
};

// Steps of the pour at today's setting over the same 3 s window (milliseconds per step), and its rest.
struct Today {
    double stepMs = 0, restMs = 0;
};
Today MeasureToday(int drops, bool mixing, bool rest) {
    PourScene scene(drops, mixing, true);
    for (int i = 0; i < PourScene::PourFrames(drops); ++i)
        scene.engine->RunFrame();
    Today t;
    for (int i = 0; i < kMeasuredSteps; ++i)
        t.stepMs += scene.Frame() * 1000.0 / kMeasuredSteps;
    if (!rest) return t;
    for (int i = kMeasuredSteps; i < PourScene::RestFrames(); ++i)
        scene.engine->RunFrame();
    for (int i = 0; i < kRestSteps; ++i)
        t.restMs += scene.Frame() * 1000.0 / kRestSteps;
    return t;
}

void Pour(benchmark::State& state, bool withTodaysRest) {
    Log::SetEcho(false);
    const int drops = static_cast<int>(state.range(0));
    const bool mixing = state.range(1) != 0;
    struct {
        double engine = 0, raw = 0, picture = 0, box2d = 0, toi = 0, rawToi = 0, pairs = 0, rawPairs = 0;
        double rest = 0, restPairs = 0, restAwake = 0, today = 0, todayRest = 0, pour = 0, pourRaw = 0;
        double alone = 0, aloneBox2d = 0, aloneRaw = 0, alonePairs = 0, aloneRawPairs = 0;
        double bareGame = 0, bareRaw = 0, bareGamePairs = 0, bareRawPairs = 0;
    } sum;
    int enabled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        double engineTime = 0;
        SyncLog log;
        b2Vec2 gravity{0, 0};
        bool allowSleep = true;
        int velocityIterations = 0, positionIterations = 0;
        {
            PourScene scene(drops, mixing, false);
            PhysicsWorld& physics = PhysicsWorld::Get();
            RawWorld raw(physics.World());
            gravity = raw.world.GetGravity();
            allowSleep = raw.world.GetAllowSleeping();
            velocityIterations = physics.velocityIterations;
            positionIterations = physics.positionIterations;
            // One step of the bare world, timed (seconds).
            auto rawStep = [&] { return TimedStep(raw.world, velocityIterations, positionIterations); };
            // The pour itself, both worlds in lockstep (timed apart from the iteration's time).
            // Which world goes first alternates, as below.
            for (int i = 0; i < PourScene::PourFrames(drops); ++i) {
                raw.Sync(physics.World());
                if (i % 2 == 0) sum.pourRaw += rawStep();
                sum.pour += scene.Frame();
                if (i % 2 == 1) sum.pourRaw += rawStep();
            }
            // Alternate the two worlds step by step so that both see the same machine state, and which of
            // them goes first step by step too: whichever steps second finds less of its memory in the
            // caches (the other world's step has just gone through them), by some 3 % of a step.
            for (int i = 0; i < kMeasuredSteps; ++i) {
                raw.Sync(physics.World());
                if (i % 2 == 0) sum.raw += rawStep();
                engineTime += scene.Frame();
                sum.picture += scene.Picture();
                if (i % 2 == 1) sum.raw += rawStep();
                // Box2D's own timers of the step just run (milliseconds).
                sum.box2d += physics.World().GetProfile().step;
                sum.toi += physics.World().GetProfile().solveTOI;
                sum.rawToi += raw.world.GetProfile().solveTOI;
                sum.pairs += static_cast<double>(physics.World().GetContactCount()) / WaterDrop::Count();
                sum.rawPairs += static_cast<double>(raw.world.GetContactCount()) / WaterDrop::Count();
            }
            enabled = WaterDrop::Count();
            log = std::move(raw.log);  // what the bare world was told, for the turns below
            // On to 30 s after the pour, then the water at rest.
            for (int i = kMeasuredSteps; i < PourScene::RestFrames(); ++i)
                scene.engine->RunFrame();
            for (int i = 0; i < kRestSteps; ++i) {
                sum.rest += scene.Frame() / kRestSteps;
                sum.restPairs +=
                    static_cast<double>(physics.World().GetContactCount()) / WaterDrop::Count() / kRestSteps;
            }
            sum.restAwake += scene.AwakeBodies();
        }
        // Each world again with the machine mostly to itself: in lockstep, what one world's step leaves in
        // the caches is what the other's finds, by several percent of a step either way. The game plays the
        // same pour again (it is the same from the same seed, as its pairs show) and the bare world takes
        // the same steps from the log of what it was told; over the measured window they take turns
        // (InTurns).
        {
            PourScene scene(drops, mixing, false);
            PhysicsWorld& physics = PhysicsWorld::Get();
            LogReplay bare(log, gravity, allowSleep);
            auto bareStep = [&] { return bare.Step(velocityIterations, positionIterations); };
            for (int i = 0; i < PourScene::PourFrames(drops); ++i) {
                bareStep();
                scene.engine->RunFrame();
            }
            InTurns(
                kMeasuredSteps,
                [&] {
                    sum.alone += scene.Frame();
                    sum.aloneBox2d += physics.World().GetProfile().step;
                    sum.alonePairs +=
                        static_cast<double>(physics.World().GetContactCount()) / WaterDrop::Count();
                },
                [&] {
                    sum.aloneRaw += bareStep();
                    sum.aloneRawPairs +=
                        static_cast<double>(bare.world.GetContactCount()) / WaterDrop::Count();
                });
            // Then both simulations go on by Box2D alone, nothing of the engine's running in between
            // (the game's world no longer gets its drops' pushes or sleeping, the bare one no longer its
            // log): what is left between them is only how each world holds the same bodies in memory.
            const int dropCount = WaterDrop::Count();
            InTurns(
                kBareSteps,
                [&] {
                    sum.bareGame += TimedStep(physics.World(), velocityIterations, positionIterations);
                    sum.bareGamePairs += static_cast<double>(physics.World().GetContactCount()) / dropCount;
                },
                [&] {
                    sum.bareRaw += TimedStep(bare.world, velocityIterations, positionIterations);
                    sum.bareRawPairs += static_cast<double>(bare.world.GetContactCount()) / dropCount;
                });
        }
        const Today today = MeasureToday(drops, mixing, withTodaysRest);
        sum.today += today.stepMs;
        sum.todayRest += today.restMs;
        state.ResumeTiming();
        state.SetIterationTime(engineTime);
        sum.engine += engineTime;
    }
    const double runs = static_cast<double>(state.iterations());
    const double steps = runs * kMeasuredSteps;
    const double stepMs = sum.engine * 1000.0 / steps;
    state.counters["drops"] = enabled;
    state.counters["step_ms"] = stepMs;
    state.counters["picture_ms"] = sum.picture * 1000.0 / steps;
    state.counters["frame_ms"] = (sum.engine + sum.picture) * 1000.0 / steps;
    state.counters["raw_ms"] = sum.raw * 1000.0 / steps;
    state.counters["ratio"] = sum.raw > 0 ? sum.engine / sum.raw : 0;
    state.counters["alone_step_ms"] = sum.alone * 1000.0 / steps;
    state.counters["alone_raw_ms"] = sum.aloneRaw * 1000.0 / steps;
    state.counters["alone_box2d_ms"] = sum.aloneBox2d / steps;
    state.counters["alone_ratio"] = sum.aloneRaw > 0 ? sum.alone / sum.aloneRaw : 0;
    state.counters["alone_pairs_per_drop"] = sum.alonePairs / steps;
    state.counters["alone_raw_pairs_per_drop"] = sum.aloneRawPairs / steps;
    const double bareSteps = runs * kBareSteps;
    state.counters["bare_game_ms"] = sum.bareGame * 1000.0 / bareSteps;
    state.counters["bare_raw_ms"] = sum.bareRaw * 1000.0 / bareSteps;
    state.counters["bare_ratio"] = sum.bareRaw > 0 ? sum.bareGame / sum.bareRaw : 0;
    state.counters["bare_game_pairs_per_drop"] = sum.bareGamePairs / bareSteps;
    state.counters["bare_raw_pairs_per_drop"] = sum.bareRawPairs / bareSteps;
    state.counters["pairs_per_drop"] = sum.pairs / steps;
    state.counters["raw_pairs_per_drop"] = sum.rawPairs / steps;
    state.counters["box2d_ms"] = sum.box2d / steps;
    // The engine's own share of its frame, against its own simulation step: free of the two worlds'
    // differences in what the caches hold.
    state.counters["own_ms"] = stepMs - sum.box2d / steps;
    state.counters["own_ratio"] = sum.box2d > 0 ? stepMs / (sum.box2d / steps) : 0;
    state.counters["toi_ms"] = sum.toi / steps;
    state.counters["raw_toi_ms"] = sum.rawToi / steps;
    state.counters["pour_step_ms"] = sum.pour * 1000.0 / (runs * PourScene::PourFrames(drops));
    state.counters["pour_ratio"] = sum.pourRaw > 0 ? sum.pour / sum.pourRaw : 0;
    state.counters["rest_step_ms"] = sum.rest * 1000.0 / runs;
    state.counters["rest_pairs_per_drop"] = sum.restPairs / runs;
    state.counters["rest_awake"] = sum.restAwake / runs;
    state.counters["today_step_ms"] = sum.today / runs;
    state.counters["speedup"] = stepMs > 0 ? sum.today / runs / stepMs : 0;
    if (withTodaysRest) state.counters["today_rest_step_ms"] = sum.todayRest / runs;
}

void BM_PourIntoGlasses(benchmark::State& state) {
    Pour(state, false);
}
BENCHMARK(BM_PourIntoGlasses)
    ->ArgNames({"drops", "mixing"})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The same, with the rest at today's setting as well (30 s more of slow steps).
void BM_PourIntoGlassesWithTodaysRest(benchmark::State& state) {
    Pour(state, true);
}
BENCHMARK(BM_PourIntoGlassesWithTodaysRest)
    ->ArgNames({"drops", "mixing"})
    ->Args({2000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
