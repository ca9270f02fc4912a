/*
 * Checks the axis-aligned world rectangles that sprite, mesh and line renderers report against
 * values worked out by hand. No frame is drawn: the bounds are read straight after the objects are
 * set up, so a changed transform has to show in the very next call. The expected rectangles give
 * the smallest x and y first, then width and height.
 */
#include <gtest/gtest.h>

#include "RenderTest.h"
#include "engine/math/Quaternion.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {
namespace {

using namespace engine;

class BoundsTest : public RenderTest {};

void ExpectRect(Rect a, Rect b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.width, b.width, 1e-4f);
    EXPECT_NEAR(a.height, b.height, 1e-4f);
}

TEST_F(BoundsTest, WorldBoundsFollowPlacementTurnAndScale) {
    // A 2 × 1 unit sprite with its pivot at the bottom-left, turned a quarter and doubled.
    auto* go = GameObject::Create("Sprite");
    auto* sr = go->AddComponent<SpriteRenderer>();
    ExpectRect(sr->WorldBounds(), {0, 0, 0, 0});  // no sprite: a point at the object
    sr->sprite = Sprite::Create(Texture::Create(8, 4), {0, 0}, 4.0f);
    go->transform()->SetPosition({3, 1, 0});
    ExpectRect(sr->WorldBounds(), {3, 1, 2, 1});
    go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    go->transform()->SetLocalScale({2, 2, 1});
    // Doubled, the sprite is 4 × 2. The quarter turn about the pivot at (3, 1) sends its width
    // upwards and its height to the left, so x runs from 1 to 3 and y from 1 to 5.
    ExpectRect(sr->WorldBounds(), {1, 1, 2, 4});

    auto* meshGo = GameObject::Create("Mesh");
    meshGo->transform()->SetPosition({-1, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    mesh->triangles = {0, 1, 2};
    meshGo->AddComponent<MeshFilter>()->mesh = mesh;
    ExpectRect(meshGo->AddComponent<MeshRenderer>()->WorldBounds(), {-1, 0, 2, 3});

    auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
    lr->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}});
    lr->startWidth = lr->endWidth = 1.0f;
    lr->numCapVertices = 5;  // six steps: one lands on the outward direction
    ExpectRect(lr->WorldBounds(), {-0.5f, -0.5f, 5, 1});
}

}  // namespace
}  // namespace rendertest
