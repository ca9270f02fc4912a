/*
 * Checks the pool alone with plain integers, then the spawner that keeps one such pool of game
 * objects per id. A template is added under an id; Spawn takes an idle copy from that pool's bin
 * or makes a new one, and Unspawn reads the id from the object's Spawnable to find the pool it
 * goes back to. The default spawner is static, so the tests also check who may clear it.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Resources.h"
#include "game/util/Pool.h"
#include "game/util/Spawner.h"

using namespace engine;

namespace brimful {

// Counts its enables and disables.
class Counter : public Component {
public:
    BRIMFUL_COMPONENT(Counter)
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
    // Tells which template built the object: 1 for Drop, 2 for Other.
    int kind = 0;
};

}  // namespace brimful

namespace {

using brimful::Counter;
using brimful::Pool;
using brimful::Spawnable;
using brimful::Spawner;

TEST(PoolTest, HandsOutLastInFirstOutAndRunsItsHooks) {
    std::vector<std::string> calls;
    int made = 0;
    Pool<int> pool([&] { return ++made; }, [&](int& i) { calls.push_back("get " + std::to_string(i)); },
                   [&](int& i) { calls.push_back("recycle " + std::to_string(i)); },
                   [&](int& i) { calls.push_back("dispose " + std::to_string(i)); });
    // Filling runs the recycle hook on each new item, so items made ahead enter the bin in the
    // same state as returned ones.
    pool.Fill(2);
    EXPECT_EQ(pool.Bin(), (std::vector<int>{1, 2}));
    int a = pool.Get();
    int b = pool.Get();
    int c = pool.Get();  // the bin is empty: a new one
    // Item 2 went into the bin last and comes out first, then 1; the third call finds the bin
    // empty and makes 3.
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({2, 1, 3}));
    pool.Recycle(c);
    // Items 1 and 2 are still out, so the dispose hook runs for 3 alone.
    pool.Dispose();  // only the idle one
    EXPECT_EQ(calls, (std::vector<std::string>{"recycle 1", "recycle 2", "get 2", "get 1", "get 3",
                                               "recycle 3", "dispose 3"}));
    EXPECT_TRUE(pool.Bin().empty());
}

class SpawnerTest : public enginetest::EngineTest {
protected:
    SpawnerTest() {
        root = GameObject::Create("flow");
        // The parent stands away from the origin so that world and local placement differ: world x
        // = 1 is local x = -9 here.
        root->transform()->SetPosition({10, 0, 0});
        drop = Prefab("Drop", [](GameObject& g) { g.AddComponent<Counter>()->kind = 1; });
        other = Prefab("Other", [](GameObject& g) { g.AddComponent<Counter>()->kind = 2; });
    }
    GameObject* root;
    Prefab drop;
    Prefab other;
};

TEST_F(SpawnerTest, SpawnsUnderTheParentAtTheWorldPlacementAndReusesRecycledObjects) {
    Spawner spawner(root->transform());
    spawner.AddPool("drop", drop);
    std::vector<GameObject*> heard;
    spawner.AddSpawnListener([&](GameObject* g) { heard.push_back(g); });

    GameObject* a = spawner.Spawn("drop", Vector3{1, 2, 0}, Quaternion::FromZ(90));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->Parent(), root->transform());
    EXPECT_NEAR(a->transform()->Position().x, 1, 1e-5);
    EXPECT_NEAR(a->transform()->EulerAngles().z, 90, 1e-3);
    EXPECT_EQ(a->GetComponent<Spawnable>()->poolId, "drop");
    EXPECT_EQ(heard, std::vector<GameObject*>{a});

    GameObject* holder = GameObject::Create("holder");
    spawner.Unspawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform()->Parent(), root->transform());  // recycling leaves it where it is
    Counter* again = spawner.Spawn<Counter>("drop", holder->transform());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject(), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->transform()->Parent(), holder->transform());
    // Given only a parent, the object is placed at the parent's origin and does not keep the x = 1
    // of its first use.
    EXPECT_NEAR(a->transform()->Position().x, 0, 1e-5);
    // One enable came when it was made and one when it was reused.
    EXPECT_EQ(again->enables, 2);

    // A later listener replaces the earlier one.
    int second = 0;
    spawner.AddSpawnListener([&](GameObject*) { ++second; });
    spawner.Spawn("drop");
    // The first listener heard both earlier spawns, the one from the bin included, but not this
    // third one.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(second, 1);
}

TEST_F(SpawnerTest, TheLastRecycledComesBackFirst) {
    Spawner spawner(root->transform());
    spawner.AddPool("drop", drop);
    GameObject* a = spawner.Spawn("drop");
    GameObject* b = spawner.Spawn("drop");
    spawner.Unspawn(a);
    spawner.Unspawn(b);
    EXPECT_EQ(spawner.Spawn("drop"), b);
    EXPECT_EQ(spawner.Spawn("drop"), a);
}

TEST_F(SpawnerTest, ASecondPoolForAnIdKeepsTheFirst) {
    Spawner spawner(root->transform());
    spawner.AddPool("drop", drop);
    GameObject* a = spawner.Spawn("drop");
    spawner.Unspawn(a);
    // The same id with another template: neither the bin nor the template of the first pool may
    // change.
    spawner.AddPool("drop", other);
    EXPECT_EQ(spawner.GetPool("drop")->Bin().size(), 1u);
    EXPECT_EQ(spawner.Spawn("drop"), a);
    // The spawn before this one emptied the bin, so this copy is newly built and shows that the
    // first template is still in use.
    EXPECT_EQ(spawner.Spawn<Counter>("drop")->kind, 1);
    // A template's name serves as id when none is given.
    spawner.AddPool(other);
    EXPECT_EQ(spawner.Spawn<Counter>("Other")->kind, 2);
}

TEST_F(SpawnerTest, UnknownIdsEmptyIdsAndStrangersAreRefused) {
    Spawner spawner(root->transform());
    EXPECT_EQ(spawner.Spawn("nothing"), nullptr);
    EXPECT_EQ(spawner.Spawn<Counter>("nothing", Vector3{}, Quaternion{}), nullptr);
    spawner.AddPool("", drop);
    EXPECT_TRUE(log_.HasError("ID is required for Spawn Info."));
    EXPECT_FALSE(spawner.HasPool(""));

    GameObject* stranger = GameObject::Create("stranger");
    spawner.Unspawn(stranger);
    EXPECT_TRUE(log_.HasError("Cannot unspawn an object without a Spawnable: stranger"));
    // Now it has a Spawnable, but its id names no pool here, which is reported as a different
    // error.
    stranger->AddComponent<Spawnable>()->poolId = "line";
    spawner.Unspawn(stranger);
    EXPECT_TRUE(log_.HasError("No pool with id: line"));
    EXPECT_TRUE(stranger->ActiveSelf());
}

TEST_F(SpawnerTest, ActiveStaysActiveAndInactiveStaysInactive) {
    Spawner spawner(root->transform());
    spawner.AddPool("drop", drop);
    Counter* c = spawner.Spawn<Counter>("drop");
    EXPECT_EQ(c->enables, 1);  // a new copy is active already: no second enable
    // Switched off by hand first, so Unspawn receives an object that is already inactive.
    c->gameObject()->SetActive(false);
    spawner.Unspawn(c->gameObject());
    EXPECT_EQ(c->disables, 1);  // no second disable
    EXPECT_FALSE(c->gameObject()->ActiveSelf());
}

TEST_F(SpawnerTest, DisposingDestroysIdleObjectsAndClearsOnlyItsOwnDefault) {
    Spawner first(root->transform());
    Spawner second(root->transform());
    first.SetAsDefault().AddPool("drop", drop);
    second.AddPool("drop", drop);
    // Handles are used instead of raw pointers because one of the objects is destroyed below, and
    // a handle then tests false.
    Handle<GameObject> idle = first.Spawn("drop");
    Handle<GameObject> out = first.Spawn("drop");
    first.Unspawn(idle.Get());

    // This spawner was never the default, so disposing it must leave the other one in place.
    second.Dispose();
    EXPECT_EQ(Spawner::Default(), &first);
    first.Dispose();
    EXPECT_EQ(Spawner::Default(), nullptr);
    EXPECT_FALSE(idle);  // destroyed at once
    EXPECT_TRUE(out);    // handed out: not touched
    EXPECT_FALSE(first.HasPool("drop"));
    {
        // No Dispose is called here: leaving the scope must clear the default too, or it would
        // point to a spawner that no longer exists.
        Spawner gone(root->transform());
        gone.SetAsDefault();
    }
    EXPECT_EQ(Spawner::Default(), nullptr);
}

TEST_F(SpawnerTest, AnIdleCopyDestroyedFromOutsideIsReplaced) {
    Spawner spawner(root->transform());
    spawner.AddPool("drop", drop);
    GameObject* a = spawner.Spawn("drop");
    spawner.Unspawn(a);
    // The bin still holds an entry for the destroyed object; the next spawn has to drop it and
    // build a new copy, which leaves the bin empty.
    DestroyImmediate(a);
    GameObject* b = spawner.Spawn("drop");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(spawner.GetPool("drop")->Bin().empty());
}

}  // namespace
