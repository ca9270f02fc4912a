/*
 * Checks that a body with a SleepStart hangs still until Simulate is called, and that the call
 * also works before the first frame has run.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/SleepStart.h"

using namespace engine;

namespace {

class SleepStartTest : public enginetest::EngineTest {};

TEST_F(SleepStartTest, HoldsTheBodyStillUntilWoken) {
    GameObject* go = GameObject::Create("Glass");
    go->transform()->SetPosition({0, 5, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>();
    auto* sleep = go->AddComponent<brimful::SleepStart>();
    Frames(30);
    EXPECT_TRUE(rb->IsKinematic());
    // The test never assigns rb; the component found the body on its own object.
    EXPECT_EQ(sleep->rb.Get(), rb);
    EXPECT_FLOAT_EQ(go->transform()->Position().y, 5.0f);
    sleep->Simulate();
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Dynamic);
    Frames(30);
    EXPECT_LT(go->transform()->Position().y, 4.0f);
}

TEST_F(SleepStartTest, WakingBeforeTheSceneStartsTakesTheBodyFirst) {
    GameObject* go = GameObject::Create("Glass");
    auto* rb = go->AddComponent<Rigidbody2D>();
    // Made kinematic by hand, so that the wake has a hold to undo although no frame has run yet.
    rb->SetIsKinematic(true);
    auto* sleep = go->AddComponent<brimful::SleepStart>();
    sleep->Simulate();
    EXPECT_EQ(sleep->rb.Get(), rb);
    EXPECT_FALSE(rb->IsKinematic());
    // The scene's start comes after the wake and must not hold the body again.
    Frames(2);
    EXPECT_FALSE(rb->IsKinematic());
}

}  // namespace
