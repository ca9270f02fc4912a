#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/guide/MainTutorialController.h"
#include "game/items/HotItem.h"
#include "game/level/Global.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/Iceberg.h"
#include "game/substance/Sandblock.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

using namespace flowtest;
using brimful::SubstanceCollider;
using brimful::SubstanceSpawner;

namespace {

// A block of the given template, two cells' worth of water per released cell.
LevelRecord Block(const std::string& templateName, const std::string& id, engine::Vector3 at,
                  engine::Vector3 scale = {1, 1, 1}) {
    const std::string component =
        templateName.rfind("Iceberg", 0) == 0 ? "Brimful.Iceberg" : "Brimful.Sandblock";
    return {templateName, id,
            at,           engine::Quaternion::Identity(),
            scale,        {{component, R"({"substancePerCollider":2})"}}};
}

SubstanceSpawner* BlockOf(brimful::MainFlow* flow, const std::string& id) {
    for (const auto& handle : flow->substanceSpawners)
        if (SubstanceSpawner* block = handle.Get(); block && block->Id() == id) return block;
    return nullptr;
}

int WaterCount() {
    engine::GameObject* container = SubstanceSpawner::WaterContainer();
    return container ? container->transform()->ChildCount() : 0;
}

// The enabled cells of a block, by object.
std::map<const SubstanceCollider*, engine::Vector3> EnabledCells(SubstanceSpawner* block) {
    std::map<const SubstanceCollider*, engine::Vector3> cells;
    for (const auto& handle : block->substanceColliders)
        if (const SubstanceCollider* cell = handle.Get(); cell && cell->IsEnabled())
            cells[cell] = cell->transform()->Position();
    return cells;
}

// The shovel digs sand only and the torch melts ice only; each releases just the cells of its own kind of
// block whose centres come within the brush of the pointer, each once however long the brush stays.
TEST_F(FlowTest, EachBrushCutsItsOwnKindOfBlockAndFreesTheCellsUnderItOnce) {
    struct Case {
        const char* tool;
        const char* cut;
        const char* spared;
    };
    for (const Case& c : {Case{"shovel", "sand", "ice"}, Case{"torch", "ice", "sand"}}) {
        SCOPED_TRACE(c.tool);
        Restart();
        // Two blocks side by side; the pointer drags across the seam between them.
        Play({Metadata(R"({"ink":10,"torch":true,"shovel":true})"),
              Block("Sandblock_Yellow", "sand", {-0.81f, 1.0f, 0}),
              Block("Iceberg_Blue", "ice", {0.81f, 1.0f, 0})});
        PassTorchTutorial();
        ClickButton(c.tool);
        SubstanceSpawner* cut = BlockOf(Flow(), c.cut);
        SubstanceSpawner* spared = BlockOf(Flow(), c.spared);
        ASSERT_TRUE(cut && spared);
        const auto before = EnabledCells(cut);
        const size_t sparedBefore = EnabledCells(spared).size();
        ASSERT_GT(before.size(), 20u);

        const std::vector<engine::Vector3> path{
            {-1.2f, 1.0f, 0}, {-0.6f, 1.0f, 0}, {0.0f, 1.0f, 0}, {0.6f, 1.0f, 0}, {1.2f, 1.0f, 0}};
        Down(Screen(path.front()));
        for (size_t i = 1; i < path.size(); ++i)
            MoveTo(Screen(path[i]));
        const int waterAfterDrag = WaterCount();
        // Held still at the end for a while: nothing more to free there.
        for (int i = 0; i < 10; ++i)
            MoveTo(Screen(path.back()));
        Up(Screen(path.back()));

        EXPECT_TRUE(cut->destructibleSprite->IsCarved());
        EXPECT_FALSE(spared->destructibleSprite->IsCarved());
        EXPECT_EQ(EnabledCells(spared).size(), sparedBefore);
        const auto after = EnabledCells(cut);
        int released = 0;
        for (const auto& [cell, at] : before) {
            if (after.count(cell)) continue;
            ++released;
            float nearest = 1e9f;
            for (const engine::Vector3& p : path)
                nearest = std::min(nearest, std::hypot(at.x - p.x, at.y - p.y));
            EXPECT_LE(nearest, brimful::Global::DestructorBrushSize + 1e-4f) << "a cell far from the brush";
        }
        EXPECT_GT(released, 0);
        EXPECT_EQ(WaterCount(), 2 * released);
        EXPECT_EQ(WaterCount(), waterAfterDrag);
        EXPECT_TRUE(PipesOpen() || Flow()->pipes.empty());
        EXPECT_TRUE(Started());
    }
}

// A cut goes right through to the physics: where the shovel dug, the block's collider is gone at once,
// and beside the dig it stands.
TEST_F(FlowTest, TheBlocksColliderFollowsTheDigAtOnce) {
    Play({Metadata(R"({"ink":10,"shovel":true})"), Block("Sandblock_Red", "sand", {0, 0, 0})});
    ClickButton("shovel");
    SubstanceSpawner* sand = BlockOf(Flow(), "sand");
    ASSERT_NE(sand, nullptr);
    const engine::Collider2D* outline = sand->destructibleSprite->polygonCollider.Get();
    auto solidAt = [&](engine::Vector2 p) {
        std::array<engine::Collider2D*, 16> hits{};
        const int n = engine::Physics2D::OverlapPoint(p, hits);
        for (int i = 0; i < n; ++i)
            if (hits[static_cast<size_t>(i)] == outline) return true;
        return false;
    };
    ASSERT_TRUE(solidAt({0, 0}));
    Down(Screen({0, 0.6f, 0}));
    MoveTo(Screen({0, 0.3f, 0}));
    MoveTo(Screen({0, 0.0f, 0}));
    // In the frame of the cut, before the pointer comes up.
    EXPECT_FALSE(solidAt({0, 0}));
    EXPECT_FALSE(solidAt({0.2f, 0.3f}));
    EXPECT_TRUE(solidAt({0.6f, 0}));
    EXPECT_TRUE(solidAt({0, -0.4f}));
    Up(Screen({0, 0.0f, 0}));
}

// The torch tutorial of a first run ends as soon as the torch melts ice.
TEST_F(FlowTest, TheTorchTutorialEndsWhenTheTorchMeltsIce) {
    Play({Metadata(R"({"ink":10,"torch":true})"), Block("Iceberg_Blue", "ice", {0, 1.6f, 0}, {2, 1.5f, 1})});
    Seconds(0.1);
    brimful::MainTutorialController* tutorial = brimful::MainTutorialController::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->IsRunning());
    ClickButton("torch");
    Seconds(0.1);
    EXPECT_TRUE(tutorial->IsRunning());
    // A stroke beside the ice melts nothing and the hand goes on sliding.
    Drag({{2.5f, -2.0f, 0}, {2.6f, -2.2f, 0}});
    EXPECT_TRUE(tutorial->IsRunning());
    Drag({{0, 2.3f, 0}, {0, 2.0f, 0}, {0, 1.7f, 0}});
    Seconds(0.1);
    EXPECT_TRUE(BlockOf(Flow(), "ice")->destructibleSprite->IsCarved());
    EXPECT_FALSE(tutorial->IsRunning());
}

// An ember set on ice melts its way down, a little wider than itself, no faster than its top speed,
// frees the cells it passes with a puff of steam each, and drops out of the bottom.
TEST_F(FlowTest, AnEmberSinksThroughIceAtItsTopSpeedSteamingAndFreesTheWater) {
    LevelRecord ember{
        "HotItem_1",  "ember",
        {0, 2.1f, 0}, engine::Quaternion::Identity(),
        {1, 1, 1},    {{"Brimful.HotItem", R"({"maxMagnitude":0.4,"mass":1.0,"lockRotation":true})"}}};
    Play({Metadata(R"({"ink":10,"pencil":true})"),
          Block("Iceberg_Blue", "ice", {0, 1.0f, 0}, {1.5f, 1.5f, 1}), ember});
    brimful::HotItem* hot = engine::Engine::Current().FindObjectOfType<brimful::HotItem>();
    ASSERT_NE(hot, nullptr);
    engine::Rigidbody2D* rb = hot->rigidbody.Get();
    ASSERT_NE(rb, nullptr);
    SubstanceSpawner* ice = BlockOf(Flow(), "ice");
    const size_t cells = EnabledCells(ice).size();
    // From the first touch of ice until the ember's middle passes the block's bottom (y 0.28).
    int firstMelting = -1, through = -1;
    float yFirst = 0.0f;
    for (int frame = 0; frame < 400 && hot->transform()->Position().y > -0.5f; ++frame) {
        Frames(1);
        if (firstMelting < 0 && hot->IsLimitingVelocity()) {
            firstMelting = frame;
            yFirst = hot->transform()->Position().y;
        }
        if (through < 0 && hot->transform()->Position().y < 0.28f) through = frame;
    }
    ASSERT_GE(firstMelting, 0);
    ASSERT_GT(through, firstMelting);
    EXPECT_TRUE(ice->destructibleSprite->IsCarved());
    EXPECT_LT(EnabledCells(ice).size(), cells);
    EXPECT_GT(WaterCount(), 0);
    // About its top speed on the way: clamped while it touches ice, it crosses the margin each cut leaves
    // round it in short free falls (a free fall through the whole block would be five times as fast).
    const float speed = (yFirst - 0.28f) / (static_cast<float>(through - firstMelting) * 0.02f);
    EXPECT_LE(speed, 0.4f * 1.4f);
    EXPECT_GT(speed, 0.4f * 0.5f);
    // It came all the way through: the block is 1.44 units tall.
    EXPECT_LT(hot->transform()->Position().y, -0.5f);
    // The steam pool made its puffs (they go back to the pool when they have risen).
    int steam = 0;
    for (brimful::Spawnable* s : engine::Engine::Current().FindObjectsOfType<brimful::Spawnable>(true))
        if (s->poolId == brimful::HotItem::SteamPoolId) ++steam;
    EXPECT_GT(steam, 0);
}

}  // namespace
