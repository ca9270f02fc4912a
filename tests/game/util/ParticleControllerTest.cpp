/*
 * Checks how a pooled effect spends one use: it counts down its lifetime, may follow a target, and
 * then hands itself back to a spawner. The tests spawn an effect, step whole frames and look at
 * its active flag and at the pool's bin. The default spawner is static state, set up by the
 * fixture and cleared when that spawner is disposed, while tests that need a second pool make a
 * spawner of their own.
 */
#include <memory>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/util/ParticleController.h"
#include "game/util/Spawner.h"

using namespace engine;
using brimful::ParticleController;
using brimful::Spawner;

namespace {

// A pooled steam effect on a default spawner, frames of 0.02 s. One frame has run, so the frame time is
// known when the first effect is enabled.
class ParticleControllerTest : public enginetest::EngineTest {
protected:
    ParticleControllerTest() {
        root = GameObject::Create("flow");
        spawner = std::make_unique<Spawner>(root->transform());
        spawner->SetAsDefault().AddPool("steam", Steam(0.09f));
        Frames(1);
    }
    ~ParticleControllerTest() override { spawner->Dispose(); }

    static Prefab Steam(float duration) {
        // The duration is captured by value because the builder is kept in the template and runs
        // after this function has returned.
        return Prefab("Steam", [duration](GameObject& g) {
            g.AddComponent<ParticleController>()->duration = duration;
        });
    }
    // Compares by identity, not by name or id. The id must have a pool, since the result of
    // GetPool is used unchecked.
    static bool InBin(const Spawner& s, const char* id, GameObject* go) {
        for (const auto& h : s.GetPool(id)->Bin())
            if (h.Get() == go) return true;
        return false;
    }

    GameObject* root;
    std::unique_ptr<Spawner> spawner;
};

TEST_F(ParticleControllerTest, ReturnsToThePoolWhenItsLifetimeIsOver) {
    ParticleController* fx = spawner->Spawn<ParticleController>("steam");
    ASSERT_NE(fx, nullptr);
    // 0.09 s of 0.02 s frames: the enabling frame and four more count, the fifth sends it back.
    Frames(4);
    EXPECT_TRUE(fx->gameObject()->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(fx->gameObject()->ActiveSelf());
    EXPECT_TRUE(InBin(*spawner, "steam", fx->gameObject()));
}

TEST_F(ParticleControllerTest, ALifetimeOfZeroOrLessEndsOnTheFirstFrameAfterEnabling) {
    for (float duration : {0.0f, -1.0f}) {
        Spawner own(root->transform());
        own.AddPool("puff", Steam(duration));
        ParticleController* fx = own.Spawn<ParticleController>("puff");
        ASSERT_NE(fx, nullptr);
        // Setting the spawner after the spawn is early enough even for a lifetime of zero, because
        // the effect goes back on the next frame and not while it is being enabled.
        fx->SetCustomSpawner(&own);
        // Handed out active, not already back in the bin.
        EXPECT_TRUE(fx->gameObject()->ActiveSelf()) << duration;
        EXPECT_TRUE(own.GetPool("puff")->Bin().empty()) << duration;
        Frames(1);
        EXPECT_FALSE(fx->gameObject()->ActiveSelf()) << duration;
        EXPECT_TRUE(InBin(own, "puff", fx->gameObject())) << duration;
        own.Dispose();
    }
}

TEST_F(ParticleControllerTest, GoesBackToItsCustomSpawnerOrElseTheDefault) {
    Spawner own(root->transform());
    // Both spawners have a pool called "steam", so the id alone does not settle where the effect
    // goes.
    own.AddPool("steam", Steam(0.0f));
    ParticleController* mine = own.Spawn<ParticleController>("steam");
    mine->SetCustomSpawner(&own);
    EXPECT_EQ(mine->CustomSpawner(), &own);
    Frames(1);
    EXPECT_TRUE(InBin(own, "steam", mine->gameObject()));
    EXPECT_TRUE(spawner->GetPool("steam")->Bin().empty());
    // Unspawning forgot the custom spawner: the next use goes back to the default one.
    EXPECT_EQ(mine->CustomSpawner(), nullptr);
    // Taken from the same spawner again, but this time SetCustomSpawner is left out on purpose.
    GameObject* again = own.Spawn("steam");
    ASSERT_EQ(again, mine->gameObject());
    own.Dispose();  // leaves the object that is out alone
    // No custom spawner was set for this use, so it goes to the default spawner's pool of its id.
    Frames(1);
    // The object was made by the other spawner, yet it lands in this bin because the pool is found
    // by the id it carries.
    EXPECT_TRUE(InBin(*spawner, "steam", again));
}

TEST_F(ParticleControllerTest, FollowsItsTargetUntilTheTargetGoesAway) {
    // Each round runs five frames in all, exactly one lifetime, so the last check also shows that
    // losing the target does not lengthen or shorten it.
    for (bool destroy : {false, true}) {
        GameObject* target = GameObject::Create("hot item");
        target->transform()->SetPosition({1, 1, 0});
        ParticleController* fx = spawner->Spawn<ParticleController>("steam", Vector3{5, 5, 0}, Quaternion{});
        fx->SetFollowTransform(target->transform());
        EXPECT_EQ(fx->FollowTarget(), target);
        Frames(1);
        EXPECT_EQ(fx->transform()->Position(), (Vector3{1, 1, 0}));
        target->transform()->SetPosition({2, 3, 0});
        Frames(1);
        EXPECT_EQ(fx->transform()->Position(), (Vector3{2, 3, 0}));

        // The target moves and goes away between two frames, so the effect must not jump to 4, 4.
        target->transform()->SetPosition({4, 4, 0});
        if (destroy)
            DestroyImmediate(target);
        else
            target->SetActive(false);
        Frames(1);
        // Left where it last was, and the target is dropped.
        EXPECT_EQ(fx->transform()->Position(), (Vector3{2, 3, 0})) << destroy;
        EXPECT_EQ(fx->FollowTarget(), nullptr) << destroy;
        // It still ends with its lifetime.
        Frames(2);
        EXPECT_FALSE(fx->gameObject()->ActiveSelf()) << destroy;
    }
}

TEST_F(ParticleControllerTest, AnInactiveTargetIsNotFollowedAtAll) {
    GameObject* target = GameObject::Create("off");
    target->SetActive(false);
    ParticleController* fx = spawner->Spawn<ParticleController>("steam", Vector3{5, 5, 0}, Quaternion{});
    fx->SetFollowTransform(target->transform());
    // An inactive target is turned down when it is set, before any frame runs.
    EXPECT_EQ(fx->FollowTarget(), nullptr);
    fx->SetFollowTransform(nullptr);
    EXPECT_EQ(fx->FollowTarget(), nullptr);
    Frames(1);
    EXPECT_EQ(fx->transform()->Position(), (Vector3{5, 5, 0}));
}

TEST_F(ParticleControllerTest, ASecondUseGetsAFreshLifetimeAndNoOldTarget) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({1, 0, 0});
    ParticleController* fx = spawner->Spawn<ParticleController>("steam");
    fx->SetFollowTransform(target->transform());
    Frames(5);
    ASSERT_FALSE(fx->gameObject()->ActiveSelf());

    ParticleController* again = spawner->Spawn<ParticleController>("steam", Vector3{7, 0, 0}, Quaternion{});
    // The pool hands back the very same object, so anything left over from its first use would
    // show below.
    ASSERT_EQ(again, fx);
    EXPECT_EQ(again->FollowTarget(), nullptr);
    // Moving the old target would drag the effect away from 7, 0, 0 if it were still followed.
    target->transform()->SetPosition({2, 0, 0});
    Frames(4);
    EXPECT_TRUE(again->gameObject()->ActiveSelf());
    EXPECT_EQ(again->transform()->Position(), (Vector3{7, 0, 0}));
    Frames(1);
    EXPECT_FALSE(again->gameObject()->ActiveSelf());
}

TEST_F(ParticleControllerTest, TheLifetimeRunsOnGameTime) {
    ParticleController* fx = spawner->Spawn<ParticleController>("steam");
    Time::SetTimeScale(0.0f);
    // Twenty frames are 0.4 s of real time, over four times the lifetime, but at time scale 0 they
    // count for nothing.
    Frames(20);
    EXPECT_TRUE(fx->gameObject()->ActiveSelf());
    Time::SetTimeScale(1.0f);
    Frames(5);
    EXPECT_FALSE(fx->gameObject()->ActiveSelf());
}

TEST_F(ParticleControllerTest, WithoutAnySpawnerItSaysSo) {
    // Disposing the fixture's spawner leaves no default, and the local one is never made the
    // default or set on the effect. The fixture's destructor disposes the same spawner again, so
    // Dispose must allow a second call.
    spawner->Dispose();
    Spawner own(root->transform());
    own.AddPool("steam", Steam(0.0f));
    GameObject* fx = own.Spawn("steam");
    Frames(1);
    EXPECT_TRUE(log_.HasError("The effect Steam has no spawner to return to"));
    EXPECT_TRUE(fx->ActiveSelf());
    own.Dispose();
}

}  // namespace
