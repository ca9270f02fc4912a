// Carving a sand or ice block: the whole carve against the library calls it is made of, and one frame of
// dragging the shovel across a block of the default size.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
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
#include "engine/physics/ShapeBuilder.h"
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

// The simulation side of a carve on its own, in a world like the level's: the block's convex pieces on
// one static body and a static circle for every cell that can still be released. A carve destroys the
// pieces that went, makes the ones that came (what the collider must do at the least: the pieces it
// keeps need no work) and takes the released cells out; afterwards the world is put back.
class SimulationMirror {
public:
    SimulationMirror(const std::vector<std::vector<Vector2>>& pieces, const brimful::SubstanceSpawner& block)
        : world_({0.0f, 0.0f}) {
        b2BodyDef def;
        block_ = world_.CreateBody(&def);
        for (const auto& piece : pieces)
            Make(piece);
        for (const auto& cell : block.substanceColliders) {
            if (!cell || !cell->IsEnabled()) continue;
            engine::Vector3 p = cell->transform()->Position();
            cells_.push_back({{p.x, p.y}, cell->collider->Radius(), nullptr});
        }
        for (size_t i = 0; i < cells_.size(); ++i)
            MakeCell(i);
        Settle();
    }

    // Splits the pieces after a carve into those to destroy and those to make (outside the timing).
    void Diff(const std::vector<std::vector<Vector2>>& after) {
        removed_.clear();
        added_.clear();
        std::map<Key, int> wanted;
        for (const auto& piece : after)
            ++wanted[KeyOf(piece)];
        for (auto& [key, fixture] : current_) {
            auto it = wanted.find(key);
            if (it != wanted.end() && it->second > 0)
                --it->second;
            else
                removed_.push_back(key);
        }
        for (auto& [key, count] : wanted)
            for (int i = 0; i < count; ++i)
                added_.push_back(key);
    }
    size_t Changed() const { return removed_.size() + added_.size(); }

    // The timed part: the fixtures that change and the release query with the cells it takes out.
    void Carve(Vector2 at, float radius) {
        for (const Key& key : removed_) {
            auto it = current_.find(key);
            block_->DestroyFixture(it->second);
            current_.erase(it);
        }
        made_.clear();
        for (const Key& key : added_)
            made_.push_back(Make(key));
        struct Query : b2QueryCallback {
            std::vector<size_t>* hits;
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody()->GetType() == b2_staticBody && f->GetUserData().pointer != 0)
                    hits->push_back(f->GetUserData().pointer - 1);
                return true;
            }
        } query;
        hits_.clear();
        query.hits = &hits_;
        b2AABB box;
        box.lowerBound = {at.x - radius, at.y - radius};
        box.upperBound = {at.x + radius, at.y + radius};
        world_.QueryAABB(&query, box);
        released_.clear();
        for (size_t i : hits_) {
            Cell& c = cells_[i];
            if (!c.body || (c.at - at).SqrMagnitude() > radius * radius) continue;
            world_.DestroyBody(c.body);
            c.body = nullptr;
            released_.push_back(i);
        }
    }

    // Puts the world back as it was before the carve (outside the timing).
    void Restore() {
        for (b2Fixture* f : made_) {
            block_->DestroyFixture(f);
            for (auto it = current_.begin(); it != current_.end(); ++it)
                if (it->second == f) {
                    current_.erase(it);
                    break;
                }
        }
        for (const Key& key : removed_)
            Make(key);
        for (size_t i : released_)
            MakeCell(i);
        Settle();
    }

private:
    using Key = std::vector<float>;
    struct Cell {
        Vector2 at;
        float radius;
        b2Body* body;
    };
    static Key KeyOf(const std::vector<Vector2>& piece) {
        Key k;
        for (Vector2 p : piece) {
            k.push_back(p.x);
            k.push_back(p.y);
        }
        return k;
    }
    b2Fixture* Make(const std::vector<Vector2>& piece) { return Make(KeyOf(piece)); }
    b2Fixture* Make(const Key& key) {
        b2PolygonShape shape;
        shape.Set(reinterpret_cast<const b2Vec2*>(key.data()), static_cast<int32>(key.size() / 2));
        b2Fixture* f = block_->CreateFixture(&shape, 0.0f);
        current_.emplace(key, f);
        return f;
    }
    void MakeCell(size_t i) {
        b2BodyDef def;
        def.position = {cells_[i].at.x, cells_[i].at.y};
        cells_[i].body = world_.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = cells_[i].radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        fd.userData.pointer = i + 1;
        cells_[i].body->CreateFixture(&fd);
    }
    // A frame passes: the new shapes meet the broad phase, as they do in the level before the next carve.
    void Settle() { world_.Step(0.0f, 8, 3); }

    b2World world_;
    b2Body* block_ = nullptr;
    std::multimap<Key, b2Fixture*> current_;
    std::vector<Cell> cells_;
    std::vector<Key> removed_, added_;
    std::vector<b2Fixture*> made_;
    std::vector<size_t> hits_, released_;
};

// The library calls alone of one carve: the Clipper difference and the CGAL triangulation of the same
// outline, and the simulation's calls for the pieces that change and the cells released.
double LibraryCallsSeconds(const ClipperLib::Paths& outline, const ClipperLib::Path& carve, Vector2 at,
                           SimulationMirror& mirror, size_t& changed) {
    auto t0 = Clock::now();
    ClipperLib::Clipper clipper;
    ClipperLib::PolyTree tree;
    clipper.AddPaths(outline, ClipperLib::ptSubject, true);
    clipper.AddPath(carve, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    engine::Triangulation tri;
    engine::Triangulator::Append(tree, tri);
    auto t1 = Clock::now();
    // The pieces are our own work: they are made outside the timing, as is the list of changes.
    auto pieces = engine::ConvexDecomposer::FromTriangulation(tri, brimful::SpriteBoolean::precision,
                                                              engine::ShapeBuilder::kWeldDistance,
                                                              engine::ShapeBuilder::kMinArea)
                      .pieces;
    mirror.Diff(pieces);
    changed = mirror.Changed();
    auto t2 = Clock::now();
    mirror.Carve(at, kBrush);
    auto t3 = Clock::now();
    mirror.Restore();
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
    // Each carve starts from the same block: outline, collider and cells as they are now.
    const ClipperLib::Paths start = sprite->polygons;
    engine::PolygonCollider2D* collider = sprite->polygonCollider.Get();
    std::vector<std::vector<Vector2>> startPaths;
    for (int k = 0; k < collider->PathCount(); ++k)
        startPaths.push_back(collider->GetPath(k));
    const std::vector<std::vector<Vector2>> startPieces = collider->Pieces();
    std::vector<bool> startEnabled;
    for (auto& cell : block->substanceColliders)
        startEnabled.push_back(cell && cell->IsEnabled());
    SimulationMirror mirror(startPieces, *block);
    std::array<engine::Collider2D*, 64> hits{};
    double whole = 0.0, libraries = 0.0;
    size_t changed = 0, changedSum = 0;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vector2 at{-2.0f + 0.37f * static_cast<float>(i % 12), 0.15f * static_cast<float>(i % 7)};
        ++i;
        std::vector<Vector2> circle = Circle(at, kBrush);
        ClipperLib::Path carve;
        for (Vector2 p : circle)
            carve.push_back({static_cast<ClipperLib::cInt>(p.x * 100000.0f),
                             static_cast<ClipperLib::cInt>(p.y * 100000.0f)});
        libraries += LibraryCallsSeconds(start, carve, at, mirror, changed);
        changedSum += changed;
        state.ResumeTiming();
        auto t0 = Clock::now();
        sprite->Carve(circle);
        Release(at, hits);  // rebuilds the collider (SyncTransforms) and releases the cells
        auto t1 = Clock::now();
        whole += std::chrono::duration<double>(t1 - t0).count();
        state.PauseTiming();
        sprite->polygons = start;
        collider->SetPaths(startPaths, startPieces);
        brimful::SubstanceSpawner::ClearWaters();
        for (size_t c = 0; c < block->substanceColliders.size(); ++c)
            if (auto& cell = block->substanceColliders[c]; cell && startEnabled[c])
                cell->collider->SetEnabled(true);
        // A frame passes before the next carve, as in the level.
        engine::PhysicsWorld::Get().Step(0.02f);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["whole_over_libraries"] = libraries > 0.0 ? whole / libraries : 0.0;
    state.counters["whole_ms"] = whole * 1000.0 / n;
    state.counters["libraries_ms"] = libraries * 1000.0 / n;
    state.counters["pieces_changed"] = static_cast<double>(changedSum) / n;
}
BENCHMARK(BM_CarveWholeVersusLibraries)->Unit(benchmark::kMillisecond);

// One frame of dragging the shovel: the carve, the release of the cells within the brush and the
// simulation step that follows. With argument 0 the drops of earlier frames are handed back to their pool
// outside the timing, so that the step holds the drops released this frame (their first step) and little
// else; with 1 they stay and pile up in the trench for 64 frames, so that the step also carries the pile.
void BM_ShovelDragFrame(benchmark::State& state) {
    const bool keepPile = state.range(0) != 0;
    Scene scene;
    auto* block = MakeBlock(10, 6);  // the default block, 1.6 x 0.96 units
    scene.engine->RunFrames(1);
    auto* sprite = block->destructibleSprite.Get();
    const ClipperLib::Paths start = sprite->polygons;
    std::array<engine::Collider2D*, 64> hits{};
    int step = 0, released = 0;
    double frames = 0.0, steps = 0.0;
    for (auto _ : state) {
        // The pointer sweeps across the block and back, 0.05 units per frame.
        int k = step % 64;
        float x = -0.8f + 0.05f * static_cast<float>(k < 32 ? k : 64 - k);
        Vector2 at{x, 0.1f};
        auto t0 = Clock::now();
        sprite->Carve(Circle(at, kBrush));
        released += Release(at, hits);
        auto t1 = Clock::now();
        engine::PhysicsWorld::Get().Step(0.02f);
        auto t2 = Clock::now();
        frames += std::chrono::duration<double>(t2 - t0).count();
        steps += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        if (!keepPile) brimful::SubstanceSpawner::ClearWaters();
        if (++step % 64 == 0) {
            sprite->polygons = start;
            brimful::SubstanceSpawner::ClearWaters();
            for (auto& cell : block->substanceColliders)
                if (cell) cell->collider->SetEnabled(true);
            engine::Physics2D::SyncTransforms();
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frames * 1000.0 / n;
    state.counters["step_ms"] = steps * 1000.0 / n;
    state.counters["cells_per_frame"] = static_cast<double>(released) / n;
}
BENCHMARK(BM_ShovelDragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
