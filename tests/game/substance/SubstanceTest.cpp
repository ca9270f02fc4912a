#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/Iceberg.h"
#include "game/substance/PaintableLayerInitializer.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceColliderGenerator.h"
#include "game/substance/SubstanceTemplates.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

namespace {

using brimful::SpriteBoolean;
using engine::Vector2;

std::vector<Vector2> Circle(Vector2 c, float r, int n = 32) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

double AreaOf(const ClipperLib::Paths& paths) {
    double a = 0.0;
    for (const auto& p : paths)
        a += ClipperLib::Area(p);
    return a / (SpriteBoolean::precision * SpriteBoolean::precision);
}

class SubstanceTest : public enginetest::EngineTest {
protected:
    SubstanceTest() {
        brimful::SubstanceTemplates::Register();
        root = engine::GameObject::Create("Flow");
        spawner = std::make_unique<brimful::Spawner>(root->transform());
        spawner->SetAsDefault();
        spawner->AddPool("water", engine::Prefab("water", [](engine::GameObject& go) {
                             go.AddComponent<brimful::Spawnable>()->poolId = "water";
                         }));
    }
    ~SubstanceTest() override {
        spawner.reset();
        engine_.reset();
    }

    brimful::SubstanceSpawner* Block(Vector2 at = {0, 0}, float scale = 1.0f) {
        auto* go = engine::Instantiate(
            brimful::SubstanceTemplates::TemplatePath(brimful::SubstanceTemplates::Kind::Ice, "Blue"));
        go->transform()->SetPosition({at.x, at.y, 0});
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* block = go->GetComponent<brimful::SubstanceSpawner>();
        block->substanceID = "water";
        Frames(1);
        return block;
    }

    // A picture object carved on its own: a sprite of w × h pixels at 100 pixels per unit.
    brimful::DestructibleSprite* Sprite(int w, int h, uint8_t alpha = 255) {
        auto* go = engine::GameObject::Create("Carved");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::Create(engine::Texture::Create(w, h, {255, 255, 255, alpha}),
                                            {0.5f, 0.5f}, 100.0f);
        auto* ds = go->AddComponent<brimful::DestructibleSprite>();
        ds->spriteRenderer = sr;
        auto* col = go->AddComponent<engine::PolygonCollider2D>();
        float hw = w / 200.0f, hh = h / 200.0f;
        col->SetPoints(std::vector<Vector2>{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
        ds->polygonCollider = col;
        ds->EnsureStarted();
        return ds;
    }

    static int Outer(const SpriteBoolean& s) {
        int n = 0;
        for (const auto& p : s.polygons)
            if (ClipperLib::Orientation(p)) ++n;
        return n;
    }

    engine::GameObject* root = nullptr;
    std::unique_ptr<brimful::Spawner> spawner;
};

TEST_F(SubstanceTest, BlockTemplateHasAGridOfCellsOnTheCellLayer) {
    auto* block = Block();
    // 320 × 192 pixels of 32 px cells: 10 × 6, all of an opaque picture enabled.
    ASSERT_EQ(block->substanceColliders.size(), 60u);
    int layer = brimful::SubstanceCollider::Layer();
    EXPECT_EQ(engine::LayerMask::LayerToName(layer), "Substance Collider");
    for (auto& cell : block->substanceColliders) {
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->gameObject()->Layer(), layer);
        EXPECT_TRUE(cell->IsEnabled());
    }
    // Cell 13 is column 3 of row 1, centred over its square from the picture's bottom-left corner.
    auto* c = block->substanceColliders[13].Get();
    EXPECT_EQ(c->gridPosition, (Vector2{3, 1}));
    engine::Vector3 p = c->transform()->Position();
    EXPECT_NEAR(p.x, -0.8f + 0.16f * 3.5f, 1e-4f);
    EXPECT_NEAR(p.y, -0.48f + 0.16f * 1.5f, 1e-4f);
    EXPECT_NEAR(c->collider->Radius(), 0.08f, 1e-6f);
}

// Cells judged by their mean alpha, and those reaching past the picture's edges.
TEST_F(SubstanceTest, CellVisibilityFollowsMeanAlphaAndEdges) {
    struct Case {
        int w, h;
        int fillAlpha;   // alpha of the whole picture
        int halfOpaque;  // left half opaque, right half clear
        Vector2 cell;
        bool enabled;
    } cases[] = {
        {100, 70, 255, 0, {3, 0}, false},  // reaches past the right edge: 4 columns / 1023
        {100, 70, 255, 0, {0, 2}, false},  // 6 rows of 32 / 1023
        {100, 70, 255, 0, {2, 1}, true},   // wholly inside
        {32, 32, 255, 0, {0, 0}, true},    // opaque square
        {32, 32, 255, 1, {0, 0}, false},   // half opaque: mean 0.5
        {32, 32, 0, 0, {0, 0}, false},     // transparent
    };
    for (const Case& k : cases) {
        auto tex = engine::Texture::Create(k.w, k.h, {255, 255, 255, static_cast<uint8_t>(k.fillAlpha)});
        if (k.halfOpaque)
            for (int y = 0; y < k.h; ++y)
                for (int x = k.w / 2; x < k.w; ++x)
                    tex->SetPixel(x, y, {255, 255, 255, 0});
        auto sprite = engine::Sprite::Create(tex, {0.5f, 0.5f}, 200.0f);
        auto* go = engine::GameObject::Create("Cell");
        auto* circle = go->AddComponent<engine::CircleCollider2D>();
        auto* cell = go->AddComponent<brimful::SubstanceCollider>();
        cell->collider = circle;
        cell->Initialize({32, 32}, k.cell, sprite, 0.6f, 0.08f);
        EXPECT_EQ(cell->IsEnabled(), k.enabled)
            << k.w << "x" << k.h << " cell " << k.cell.x << "," << k.cell.y;
    }
}

TEST_F(SubstanceTest, ReleasedCellSpawnsOnceAndClearWatersEmptiesTheContainer) {
    auto* block = Block();
    block->data.substancePerCollider = 3;
    for (int i = 0; i < 5; ++i)
        block->substanceColliders[static_cast<size_t>(i)]->SpawnSubstance();
    engine::GameObject* container = brimful::SubstanceSpawner::WaterContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->transform()->ChildCount(), 15);
    // A released cell is off: the release query no longer finds it.
    EXPECT_FALSE(block->substanceColliders[0]->IsEnabled());
    Frames(1);
    std::array<engine::Collider2D*, 64> hits{};
    engine::Vector3 at = block->substanceColliders[0]->transform()->Position();
    int n = engine::Physics2D::OverlapCircle({at.x, at.y}, 0.01f, hits,
                                             engine::LayerMask::Bit(brimful::SubstanceCollider::Layer()));
    EXPECT_EQ(n, 0);
    brimful::SubstanceSpawner::ClearWaters();
    EXPECT_EQ(container->transform()->ChildCount(), 0);
    EXPECT_EQ(spawner->GetPool("water")->Bin().size(), 15u);
}

TEST_F(SubstanceTest, DataStringKeepsTemplateWhenEmptyAndZeroSpawnsNothing) {
    auto* block = Block();
    block->Deserialize("");
    EXPECT_EQ(block->data.substancePerCollider, brimful::SubstanceTemplates::DefaultSubstancePerCollider);
    block->Deserialize(R"({"substancePerCollider":0})");
    EXPECT_EQ(block->Serialize(), R"({"substancePerCollider":0})");
    block->substanceColliders[0]->SpawnSubstance();
    EXPECT_EQ(brimful::SubstanceSpawner::WaterContainer()->transform()->ChildCount(), 0);
    EXPECT_FALSE(block->substanceColliders[0]->IsEnabled());
    EXPECT_THROW(block->Deserialize("[1]"), std::runtime_error);
}

TEST_F(SubstanceTest, MissingOrTransparentPictureLoadsWithNoCellsAndAWarning) {
    engine::Resources::Register("Items/NoArt", [](engine::GameObject& root) {
        brimful::SubstanceTemplates::Build(root, brimful::SubstanceTemplates::Kind::Sand, "no_such_picture",
                                           "water");
    });
    auto* go = engine::Instantiate("Items/NoArt");
    Frames(1);
    auto* block = go->GetComponent<brimful::SubstanceSpawner>();
    EXPECT_TRUE(block->substanceColliders.empty());
    EXPECT_TRUE(block->destructibleSprite->polygons.empty());
    EXPECT_TRUE(log_.Contains("no water cells"));
    // Carving it changes nothing and does not crash.
    block->destructibleSprite->Carve(Circle({0, 0}, 0.3f));
    EXPECT_TRUE(block->destructibleSprite->polygons.empty());

    auto* clear = Sprite(64, 64, 0);
    EXPECT_TRUE(clear->polygons.empty());
    EXPECT_EQ(clear->GetMesh()->triangles.size(), 0u);
}

TEST_F(SubstanceTest, CarveInsideMakesAHoleInOutlineMeshAndCollider) {
    auto* s = Sprite(200, 100);  // 2 × 1 units
    EXPECT_FALSE(s->IsCarved());
    EXPECT_NEAR(s->GetMesh()->Bounds().width, 2.0f, 1e-4f);
    s->Carve(Circle({0, 0}, 0.3f));
    EXPECT_TRUE(s->IsCarved());
    ASSERT_EQ(s->polygons.size(), 2u);
    EXPECT_EQ(Outer(*s), 1);
    auto* col = s->polygonCollider.Get();
    EXPECT_EQ(col->PathCount(), 2);
    EXPECT_TRUE(col->HasPieces());
    // The mesh covers the outline's area, and its vertices lie in the picture.
    double meshArea = 0.0;
    const engine::Mesh& m = *s->GetMesh();
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        auto a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
             c = m.vertices[m.triangles[i + 2]];
        meshArea += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
    }
    EXPECT_NEAR(meshArea, AreaOf(s->polygons), 1e-3);
    EXPECT_NEAR(meshArea, 2.0 - 3.14159 * 0.09, 0.01);
    for (const Vector2& uv : m.uv) {
        EXPECT_GE(uv.x, -1e-4f);
        EXPECT_LE(uv.x, 1.0001f);
    }
    // Bodies collide with the hole at once: the hole's centre is free, the block's corner is not.
    Frames(1);
    std::array<engine::Collider2D*, 4> hits{};
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.0f, 0.0f}, hits), 0);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0.4f}, hits), 1);
}

TEST_F(SubstanceTest, CarveThatSplitsGivesTwoOuterContours) {
    auto* s = Sprite(200, 100);
    s->Carve({{-0.1f, -1}, {0.1f, -1}, {0.1f, 1}, {-0.1f, 1}});
    EXPECT_EQ(s->polygons.size(), 2u);
    EXPECT_EQ(Outer(*s), 2);
}

// Refused polygons change nothing at all.
TEST_F(SubstanceTest, BadCarvePolygonsAreRefused) {
    const float nan = std::nanf("");
    std::vector<std::vector<Vector2>> bad = {
        {},
        {{0, 0}, {0.2f, 0}},
        {{0, 0}, {nan, 0}, {0.2f, 0.2f}},
        {{0, 0}, {0.1f, 0.1f}, {0.2f, 0.2f}},
    };
    for (const auto& poly : bad) {
        auto* s = Sprite(200, 100);
        s->Carve({{-1.05f, -0.6f}, {-0.95f, -0.6f}, {-0.95f, 0.6f}, {-1.05f, 0.6f}});
        auto before = s->polygons;
        size_t tris = s->GetMesh()->triangles.size();
        s->Carve(poly);
        EXPECT_EQ(s->polygons, before) << poly.size() << " points";
        EXPECT_EQ(s->GetMesh()->triangles.size(), tris);
    }
    EXPECT_TRUE(log_.Contains("refused"));
}

// A fragment is still drawn after the carve that cuts it off; the next carve drops it when it is at most
// 0.01 square units and keeps it when larger.
TEST_F(SubstanceTest, SmallFragmentsLastUntilTheNextCarve) {
    for (auto [side, kept] : {std::pair{0.0707f, false}, std::pair{0.1414f, true}}) {
        auto* s = Sprite(200, 100);
        // One carve of a square ring (a keyhole polygon: outer square, a slit in, the inner square back)
        // leaves an island of side x side: 0.005 or 0.02 square units.
        float h = side / 2, o = h + 0.05f;
        s->Carve(
            {{-o, -o}, {o, -o}, {o, o}, {-o, o}, {-o, -o}, {-h, -h}, {-h, h}, {h, h}, {h, -h}, {-h, -h}});
        EXPECT_EQ(Outer(*s), 2) << side;  // the island is still drawn
        s->Carve(Circle({0.8f, 0.3f}, 0.05f, 8));
        EXPECT_EQ(Outer(*s), kept ? 2 : 1) << side;
    }
}

TEST_F(SubstanceTest, CarvedAwayEntirelyLeavesNoMeshAndNoCollider) {
    auto* s = Sprite(200, 100);
    s->Carve({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    EXPECT_TRUE(s->polygons.empty());
    EXPECT_EQ(s->GetMesh()->triangles.size(), 0u);
    EXPECT_EQ(s->polygonCollider->PathCount(), 0);
    s->Carve(Circle({0, 0}, 0.3f));
    Frames(1);
    std::array<engine::Collider2D*, 4> hits{};
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0.4f}, hits), 0);
}

TEST_F(SubstanceTest, ScaledBlockIsCarvedWhereItIsDrawn) {
    auto* block = Block({1, 1}, 2.0f);
    auto* s = block->destructibleSprite.Get();
    // World point (1.5, 1.2) is local (0.25, 0.1).
    s->Carve(Circle({1.5f, 1.2f}, 0.2f));
    Frames(1);
    std::array<engine::Collider2D*, 4> hits{};
    uint32_t mask = engine::LayerMask::Bit(0);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.5f, 1.2f}, hits, mask), 0);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.5f, 1.45f}, hits, mask), 1);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({2.55f, 1.9f}, hits, mask), 1);
    // The mesh shows it at the same place: its vertices around the hole lie 0.2 world units from it.
    engine::Transform* mt = s->MeshObject()->transform();
    float nearest = 10.0f;
    for (const auto& v : s->GetMesh()->vertices) {
        engine::Vector3 w = mt->TransformPoint(v);
        nearest = std::min(nearest, std::hypot(w.x - 1.5f, w.y - 1.2f));
    }
    EXPECT_NEAR(nearest, 0.2f, 0.01f);
}

TEST_F(SubstanceTest, ThousandRandomCarvesLeaveAValidOutline) {
    auto* s = Sprite(320, 192);
    engine::Random::Seed(42);
    for (int i = 0; i < 1000; ++i) {
        Vector2 c{engine::Random::Range(-1.8f, 1.8f), engine::Random::Range(-1.1f, 1.1f)};
        s->Carve(Circle(c, engine::Random::Range(0.05f, 0.32f)));
        if (i % 100 == 99) Frames(1);
    }
    Frames(1);
    // Every ring simple, and every hole inside an outer ring.
    ClipperLib::Paths simple;
    for (const auto& ring : s->polygons) {
        ClipperLib::SimplifyPolygon(ring, simple, ClipperLib::pftEvenOdd);
        ASSERT_EQ(simple.size(), 1u);
        EXPECT_EQ(std::fabs(ClipperLib::Area(simple[0])), std::fabs(ClipperLib::Area(ring)));
    }
    for (const auto& hole : s->polygons) {
        if (ClipperLib::Orientation(hole)) continue;
        bool inside = false;
        for (const auto& outer : s->polygons)
            if (ClipperLib::Orientation(outer) && ClipperLib::PointInPolygon(hole[0], outer) != 0)
                inside = true;
        EXPECT_TRUE(inside);
    }
    // The collider was accepted: it has shapes wherever the outline has area.
    if (!s->polygons.empty()) {
        EXPECT_GT(s->polygonCollider->ShapeCount(), 0);
    }
}

// A carve rebuilds only the collider's pieces that change; a body asleep on a piece that goes must still
// wake and fall through the new gap, while one on the rest of the block stays where it lies.
TEST_F(SubstanceTest, CarveWakesWhatLosesItsSupport) {
    auto* s = Sprite(400, 100);  // 4 x 1 units around the origin
    auto ball = [](float x) {
        auto* go = engine::GameObject::Create("Ball");
        go->transform()->SetPosition({x, 0.61f, 0});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        return body;
    };
    engine::Rigidbody2D* kept = ball(-1.5f);
    engine::Rigidbody2D* dropped = ball(1.5f);
    Frames(150);
    ASSERT_TRUE(dropped->IsSleeping());
    s->Carve({{1.3f, -1}, {1.7f, -1}, {1.7f, 1}, {1.3f, 1}});
    Frames(1);
    EXPECT_TRUE(dropped->IsAwake());
    Frames(60);
    EXPECT_GT(kept->transform()->Position().y, 0.55f);
    EXPECT_LT(dropped->transform()->Position().y, -0.5f);
    // Carved away entirely no piece is made anywhere, yet the body lying on it goes down all the same.
    Frames(100);
    ASSERT_TRUE(kept->IsSleeping());
    s->Carve({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}});
    Frames(1);
    EXPECT_TRUE(kept->IsAwake());
    Frames(30);
    EXPECT_LT(kept->transform()->Position().y, 0.3f);
}

TEST_F(SubstanceTest, PaintableLayerInitializerWithoutPictureOnlyWarns) {
    auto* go = engine::GameObject::Create("Layers");
    go->AddComponent<brimful::PaintableLayerInitializer>()->Initialize();
    EXPECT_TRUE(log_.Contains("the block has no picture"));
}

}  // namespace
