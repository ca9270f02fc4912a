/*
 * Spawns props from their templates through a stage, steps the engine a set number of frames and
 * checks where the bodies end up. Movable props start out held and are let go with Simulate(true),
 * so a test sets up its flags and listeners first, releases the prop, then reads positions after
 * the frames. The later tests follow a component's data string into its fields and back out
 * through the stage's records, with malformed strings among the input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PropsFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/DynamicItem.h"
#include "game/items/Rigidbody2DStopper.h"
#include "game/items/RotatingDynamicItem.h"
#include "game/items/StaticItem.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

using namespace engine;
using brimful::DynamicItem;
using brimful::PropTemplates;
using brimful::Rigidbody2DStopper;
using brimful::RotatingDynamicItem;
using brimful::StaticItem;

namespace {

using propstest::PropsTest;

TEST_F(PropsTest, FreePropsWaitForTheReleaseThenFall) {
    for (auto path : {PropTemplates::BallPath, PropTemplates::BoxPath, PropTemplates::PlankPath}) {
        SCOPED_TRACE(std::string(path));
        auto* prop = SpawnAs<DynamicItem>(path, {0, 3});
        ASSERT_NE(prop, nullptr);
        ASSERT_TRUE(prop->rigidbody);
        ASSERT_NE(prop->GetComponent<Rigidbody2DStopper>(), nullptr);
        // Nothing lies beneath the prop, so a body that was not held would have dropped from y 3
        // during these frames.
        Frames(20);
        EXPECT_FLOAT_EQ(prop->transform()->Position().y, 3.0f);
        prop->Simulate(true);
        EXPECT_EQ(prop->rigidbody->BodyType(), RigidbodyType2D::Dynamic);
        EXPECT_EQ(prop->rigidbody->Constraints(), RigidbodyConstraints2D::None);
        Frames(20);
        EXPECT_LT(prop->transform()->Position().y, 2.5f);
        // Frozen again where it is.
        prop->Simulate(false);
        EXPECT_TRUE(prop->rigidbody->IsKinematic());
        // Read after the freeze, so that only movement while held can make the comparison below
        // fail.
        const float y = prop->transform()->Position().y;
        Frames(10);
        EXPECT_FLOAT_EQ(prop->transform()->Position().y, y);
        // The old prop is removed, and a frame run, before the next one spawns at the same point.
        engine::Destroy(prop->gameObject());
        Frames(1);
    }
}

// A box dropped onto a steep ramp lands on its corner: a free one tips over, a locked one only slides.
TEST_F(PropsTest, ARotationLockedBodySlidesButNeverTurns) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        // A positive angle turns counter-clockwise, so the ramp's left end is the low one and the
        // box, starting at x 0.5, travels towards negative x.
        auto* ramp = Spawn(PropTemplates::BlockPath, {0, 0}, 40.0f);
        ramp->transform()->SetLocalScale({6.0f, 1.0f, 1.0f});
        auto* box = SpawnAs<DynamicItem>(PropTemplates::BoxPath, {0.5f, 2.0f}, 0.0f,
                                         {{"Brimful.DynamicItem", locked ? R"({"lockRotation":true})" : ""}});
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->data.lockRotation, locked);
        Frames(2);
        box->Simulate(true);
        EXPECT_EQ(box->rigidbody->FreezeRotation(), locked);
        float turned = 0.0f;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            // Keeps the largest turn of the 150 frames rather than the last, so a box that tips
            // and then comes to rest flat still counts as turned.
            turned = std::max(turned, std::abs(box->rigidbody->Rotation()));
        }
        if (locked) {
            EXPECT_FLOAT_EQ(turned, 0.0f);
        } else {
            EXPECT_GT(turned, 5.0f);
        }
        // It went down the ramp either way.
        EXPECT_LT(box->transform()->Position().x, -0.5f);
        engine::Destroy(box->gameObject());
        engine::Destroy(ramp);
        Frames(1);
    }
}

TEST_F(PropsTest, AStaticPropStaysStaticWhateverItIsAsked) {
    auto* block = SpawnAs<StaticItem>(PropTemplates::BlockPath, {1, 1});
    ASSERT_NE(block, nullptr);
    for (bool release : {true, false}) {
        // The type is forced to Dynamic before each call, so the check shows that Simulate itself
        // puts Static back, for a release as well as for a hold.
        block->rigidbody2D->SetBodyType(RigidbodyType2D::Dynamic);
        block->Simulate(release);
        EXPECT_EQ(block->rigidbody2D->BodyType(), RigidbodyType2D::Static);
    }
    // It keeps no data: the stage writes it without components.
    for (const auto& r : stage->CollectRecords())
        EXPECT_TRUE(r.components.empty());
}

// What becomes of the object once the stopper fires.
enum class Afterwards { Kept, Destroyed, Unspawned };

TEST_F(PropsTest, TheStopperFiresOnceWhenABodyFallsOutOfTheLevel) {
    brimful::Spawner spawner(GameObject::Create("Pool")->transform());
    // The stopper is not handed a spawner; making this one the default is what lets it give the
    // ball back in the Unspawned case.
    spawner.SetAsDefault();
    spawner.AddPool("ball", Resources::Load(PropTemplates::BallPath));
    for (Afterwards mode : {Afterwards::Kept, Afterwards::Destroyed, Afterwards::Unspawned}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GameObject* go = spawner.Spawn("ball", Vector3{0, -7, 0}, Quaternion{});
        auto* ball = go->GetComponent<DynamicItem>();
        auto* stopper = go->GetComponent<Rigidbody2DStopper>();
        ASSERT_TRUE(ball && stopper);
        EXPECT_EQ(stopper->rb.Get(), ball->rigidbody.Get());
        // At most one of the two flags is set; with both false the object stays in the scene with
        // its body switched off.
        stopper->destroyOnDisabled = mode == Afterwards::Destroyed;
        stopper->unSpawnOnDisabled = mode == Afterwards::Unspawned;
        int fired = 0;
        stopper->onDisabled.Subscribe([&] { ++fired; });
        // Handles rather than raw pointers, because in the Destroyed case the object is gone by
        // the time it is checked, and a handle then tests false.
        Handle<GameObject> handle(go);
        Handle<Rigidbody2D> body(ball->rigidbody.Get());
        ball->Simulate(true);
        Frames(30);
        EXPECT_EQ(fired, 0);
        // Long enough to run on past the moment of firing, so a stopper that fired again on later
        // frames would push the count above 1.
        Frames(150);
        EXPECT_EQ(fired, 1);
        switch (mode) {
            case Afterwards::Kept:
                ASSERT_TRUE(handle);
                EXPECT_FALSE(body->Simulated());
                EXPECT_FALSE(stopper->Enabled());
                // Out of the simulation, it falls no further.
                EXPECT_GT(go->transform()->Position().y, -10.0f);
                break;
            case Afterwards::Destroyed:
                EXPECT_FALSE(handle);
                break;
            case Afterwards::Unspawned:
                // Giving the ball back deactivates it but does not destroy it, so the handle still
                // holds.
                ASSERT_TRUE(handle);
                EXPECT_FALSE(go->ActiveSelf());
                break;
        }
    }
    // The spawner is a local that was made the default, so it is disposed before it goes out of
    // scope.
    spawner.Dispose();
}

TEST_F(PropsTest, TheStopperForgetsItsListenersWhenDestroyed) {
    auto* item = Spawn(PropTemplates::BallPath, {0, 0});
    auto* stopper = item->GetComponent<Rigidbody2DStopper>();
    stopper->onDisabled.Subscribe([] {});
    ASSERT_EQ(stopper->onDisabled.ListenerCount(), 1);
    // Called directly instead of destroying the object, so that the component still exists when
    // its listener count is read.
    stopper->OnDestroy();
    EXPECT_EQ(stopper->onDisabled.ListenerCount(), 0);
}

TEST_F(PropsTest, UnspawningWithoutASpawnerIsAnErrorLineNotACrash) {
    // Starts lower than the ball of the firing test (-8.9 against -7), so 60 frames are enough for
    // it to reach the stopper's limit.
    auto* item = Spawn(PropTemplates::BallPath, {0, -8.9f});
    auto* stopper = item->GetComponent<Rigidbody2DStopper>();
    stopper->unSpawnOnDisabled = true;
    item->GetComponent<DynamicItem>()->Simulate(true);
    Frames(60);
    // The stopper still switches itself off, although the object could not be given back.
    EXPECT_FALSE(stopper->Enabled());
    EXPECT_TRUE(log_.Contains("no spawner to give the object back to"));
}

// A plank on a hinge, placed by the stage at (2, 1), with the hinge's data in three forms.
struct HingeCase {
    const char* name;
    // Tells a record that leaves the component out from one that names it with an empty string;
    // both must end with the pivot at the centre.
    bool hasPair;
    const char* data;
    Vector2 pivot;
};

TEST_F(PropsTest, AHingedPlankTurnsAboutItsPivotWhereverItIsPlaced) {
    const HingeCase cases[] = {
        {"no data", false, "", {0, 0}},
        {"empty data", true, "", {0, 0}},
        {"pivot at the right end", true, R"({"pivot":{"x":1.5,"y":0.0}})", {1.5f, 0}},
    };
    for (const HingeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> pairs;
        if (c.hasPair) pairs.emplace_back("Brimful.RotatingDynamicItem", c.data);
        auto* plank = SpawnAs<RotatingDynamicItem>(PropTemplates::HingePlankPath, {2, 1}, 0.0f, pairs);
        ASSERT_NE(plank, nullptr);
        ASSERT_TRUE(plank->hingeJoint && plank->spriteObject);
        EXPECT_FLOAT_EQ(plank->data.pivot.x, c.pivot.x);
        const Vector3 pin = plank->spriteObject->transform()->LocalPosition();
        EXPECT_FLOAT_EQ(pin.x, c.pivot.x);
        EXPECT_FLOAT_EQ(pin.y, c.pivot.y);
        Frames(100);
        // The plank spawns unrotated, so the pin in world space is its position plus the pivot:
        // (2, 1) + (1.5, 0) gives (3.5, 1). The hinge must keep its anchor there while the plank
        // swings.
        const Vector2 pinned{2.0f + c.pivot.x, 1.0f + c.pivot.y};
        const Vector2 anchor = plank->hingeJoint->WorldAnchor();
        EXPECT_NEAR(anchor.x, pinned.x, 0.02f);
        EXPECT_NEAR(anchor.y, pinned.y, 0.02f);
        const Vector3 centre = plank->transform()->Position();
        // The centre stays its pivot distance from the pin; a plank pinned off centre swings below it.
        EXPECT_NEAR(std::hypot(centre.x - pinned.x, centre.y - pinned.y), std::abs(c.pivot.x), 0.03f);
        // With a zero pivot the centre lies on the pin and has nowhere to swing, so only the
        // off-centre case is checked for a drop.
        if (c.pivot.x != 0.0f) {
            EXPECT_LT(centre.y, pinned.y - 0.5f);
        }
        engine::Destroy(plank->gameObject());
        Frames(1);
    }
}

TEST_F(PropsTest, AHingeWithAConnectedBodyTakesThePivotInThatBodysSpace) {
    auto* plank = SpawnAs<RotatingDynamicItem>(PropTemplates::HingePlankPath, {2, 1});
    GameObject* mount = GameObject::Create("Mount");
    mount->transform()->SetPosition({5, 5, 0});
    auto* rb = mount->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Static);
    plank->hingeJoint->SetConnectedBody(rb);
    plank->data.pivot = {0.5f, 0.0f};
    // Comes after both the connected body and the pivot are set, since the anchor depends on the
    // two. The pivot is at (2.5, 1) in the world, and the unrotated mount at (5, 5), so the anchor
    // in the mount's space is (-2.5, -4).
    plank->ApplyPivot();
    const Vector2 c = plank->hingeJoint->ConnectedAnchor();
    EXPECT_NEAR(c.x, -2.5f, 1e-4f);
    EXPECT_NEAR(c.y, -4.0f, 1e-4f);
}

// Data strings written back as they were read.
struct RoundTrip {
    std::string_view path;
    const char* key;
    const char* data;
};

TEST_F(PropsTest, DataStringsAreWrittenBackAsRead) {
    const RoundTrip cases[] = {
        {PropTemplates::BoxPath, "Brimful.DynamicItem", R"({"lockRotation":true})"},
        {PropTemplates::BallPath, "Brimful.DynamicItem", R"({"lockRotation":false})"},
        {PropTemplates::HingePlankPath, "Brimful.RotatingDynamicItem", R"({"pivot":{"x":-0.75,"y":0.25}})"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.data);
        brimful::Item* item = Spawn(c.path, {0, 0}, 0.0f, {{c.key, c.data}});
        ASSERT_NE(item, nullptr);
        // The text is compared exactly, so field order and number format count too. The numbers
        // used, -0.75 and 0.25, have exact binary forms and lose nothing as floats.
        EXPECT_EQ(Written(item, c.key), c.data);
        engine::Destroy(item->gameObject());
        Frames(1);
    }
}

TEST_F(PropsTest, DataThatIsNotAnObjectEndsTheLoad) {
    // The first string is not JSON at all; the second is valid JSON but an array. Either one makes
    // the spawn return null.
    const RoundTrip cases[] = {
        {PropTemplates::BoxPath, "Brimful.DynamicItem", "{lockRotation"},
        {PropTemplates::HingePlankPath, "Brimful.RotatingDynamicItem", "[1,2]"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.data);
        // Cleared for each case, so that an error left by the previous one cannot satisfy the
        // count below.
        log_.Clear();
        EXPECT_EQ(Spawn(c.path, {0, 0}, 0.0f, {{c.key, c.data}}), nullptr);
        EXPECT_GT(log_.Count(Log::Level::Error), 0);
    }
}

// Unlike data that is not an object, a single field of the wrong type does not stop the spawn: the
// string "yes" is passed over, lockRotation stays false and the log names the field.
TEST_F(PropsTest, AFieldOfTheWrongShapeKeepsItsValue) {
    auto* box = SpawnAs<DynamicItem>(PropTemplates::BoxPath, {0, 0}, 0.0f,
                                     {{"Brimful.DynamicItem", R"({"lockRotation":"yes"})"}});
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->data.lockRotation);
    EXPECT_TRUE(log_.Contains("lockRotation"));
}

}  // namespace
