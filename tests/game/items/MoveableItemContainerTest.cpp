/*
 * Drives a holder through a drag and drop. Initialize gives it an inactive item and that item's
 * picture, Move shifts it and notes what it overlaps, and Stop either puts the item on the stage
 * and returns true, or returns false with the holder back at its start. The cases differ in what
 * lies under the drop: free space, a wall, a trigger zone or a marker. Each test that drags runs a
 * frame between creating its objects and the first Move.
 */
#include <gtest/gtest.h>

#include <string>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/items/DynamicItem.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/items/MoveableItemContainer.h"
#include "game/items/PlaceableTemplates.h"
#include "game/level/GameController.h"

using namespace engine;
using brimful::DynamicItem;
using brimful::HintMoveableItemContainerHelper;
using brimful::MoveableItemContainer;
using brimful::PlaceableTemplates;
using brimful::PropTemplates;

namespace {

// Positions that pass through parents and offsets pick up float rounding, so each axis may differ
// by 0.0001 instead of having to match exactly.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The props and their holder on a stage owned by a game controller, as the object tool finds them.
class MoveableItemContainerTest : public propstest::PropsTest {
protected:
    MoveableItemContainerTest() {
        auto* game = GameObject::Create("Game")->AddComponent<brimful::GameController>();
        // No level is built here: only the stage it hands placed objects to matters.
        game->SetEnabled(false);
        game->stage = stage;
    }

    // A holder set up for the item template name, made as the flow makes it: at the stage's origin.
    MoveableItemContainer* Holder(std::string_view itemName) {
        GameObject* go = Instantiate(PlaceableTemplates::ContainerPath, stage->transform(), {0, 0, 0},
                                     Quaternion::Identity());
        auto* holder = go->GetComponent<MoveableItemContainer>();
        holder->Initialize(itemName);
        return holder;
    }

    // A solid wall, or a trigger zone, centred at a point.
    Collider2D* Box(Vector2 at, Vector2 size, bool trigger = false) {
        auto* go = GameObject::Create(trigger ? "Zone" : "Wall");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    // A drop marker of the holder's object at a point.
    HintMoveableItemContainerHelper* Marker(MoveableItemContainer* holder, Vector2 at) {
        GameObject* go =
            Instantiate(PlaceableTemplates::MarkerPath, nullptr, {at.x, at.y, 0}, Quaternion::Identity());
        auto* marker = go->GetComponent<HintMoveableItemContainerHelper>();
        // The marker shows the holder's own picture, so the holder has to be set up before a
        // marker is made for it.
        marker->Initialize(holder->spriteRenderer->sprite);
        return marker;
    }

    // The picture does not sit at the holder's origin, and a dropped object lands where the
    // picture is, so tests measure this point and not the holder's transform.
    static Vector3 PicturePosition(MoveableItemContainer* holder) {
        return holder->spriteRenderer->transform()->Position();
    }

    // The state shared by a fresh holder and one whose drop was refused: at its initial position,
    // opaque, with plate and label showing and the item waiting beneath it. The ASSERT leaves only
    // this helper, so the calling test carries on after a missing item.
    static void ExpectResting(MoveableItemContainer* holder) {
        ExpectNear(holder->transform()->Position(), holder->initialPosition);
        EXPECT_EQ(holder->spriteRenderer->color, Color::White());
        EXPECT_FALSE(holder->isHitWithOtherObject);
        EXPECT_TRUE(holder->spriteRendererBackground->gameObject()->ActiveInHierarchy());
        EXPECT_TRUE(holder->text->gameObject()->ActiveInHierarchy());
        ASSERT_TRUE(holder->item);
        // ActiveSelf reads the item's own switch, so an item hidden merely by an inactive parent
        // would not pass.
        EXPECT_FALSE(holder->item->gameObject()->ActiveSelf());
        EXPECT_EQ(holder->item->transform()->Parent(), holder->transform());
    }
};

TEST_F(MoveableItemContainerTest, TheHolderRestsWithThePictureOfItsInactiveObject) {
    MoveableItemContainer* holder = Holder("DynamicItem_2");
    ASSERT_TRUE(holder->item);
    EXPECT_EQ(holder->item->gameObject()->Name(), "DynamicItem_2");
    EXPECT_EQ(holder->item->transform()->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(holder->spriteRenderer->sprite, holder->itemSpriteRenderer->sprite);
    ASSERT_TRUE(holder->collider2D);
    // The collider shares the picture's object and so travels with it; as a trigger it can overlap
    // walls without pushing against them.
    EXPECT_TRUE(holder->collider2D->IsTrigger());
    EXPECT_EQ(holder->collider2D->gameObject(), holder->spriteRenderer->gameObject());
    EXPECT_EQ(holder->text->text, PlaceableTemplates::LabelText);
    // The plate covers the picture and the label.
    const Rect plate = holder->spriteRendererBackground->WorldBounds();
    const Rect picture = holder->spriteRenderer->WorldBounds();
    // Only the sides are compared with the picture; at the bottom the plate has to reach below the
    // label's position.
    EXPECT_LE(plate.x, picture.x);
    EXPECT_GE(plate.x + plate.width, picture.x + picture.width);
    EXPECT_LT(plate.y, holder->text->transform()->Position().y);
    ExpectResting(holder);
}

TEST_F(MoveableItemContainerTest, ReleasedOverAWallItGoesBackToItsRestingPlace) {
    MoveableItemContainer* holder = Holder("DynamicItem_2");
    Box({2, 2}, {1, 1});
    Frames(1);
    // A wall of size 1 centred at (2, 2) covers 1.5 to 2.5 on both axes, so the picture is moved
    // right onto it.
    holder->Move({2, 2, 0});
    // The picture, not the holder's origin, is under the finger's height.
    EXPECT_FLOAT_EQ(PicturePosition(holder).y, 2.0f);
    EXPECT_TRUE(holder->isHitWithOtherObject);
    EXPECT_EQ(holder->spriteRenderer->color, MoveableItemContainer::whiteTransparent);
    EXPECT_FALSE(holder->spriteRendererBackground->gameObject()->ActiveInHierarchy());
    EXPECT_FALSE(holder->text->gameObject()->ActiveInHierarchy());
    EXPECT_FALSE(holder->Stop());
    ExpectResting(holder);
    // The frame gives a deferred destroy time to act. An accepted drop removes the holder by then,
    // but a refused one must leave it ready to be dragged again.
    Frames(1);
    EXPECT_NE(holder, nullptr);
    EXPECT_FALSE(holder->gameObject()->IsDestroying());
}

// Trigger zones (a glass's, a hint box) do not block a drop; moving off a wall makes the picture opaque.
TEST_F(MoveableItemContainerTest, OnlySolidCollidersBlockADrop) {
    MoveableItemContainer* holder = Holder("DynamicItem_1");
    Box({2, 2}, {1, 1});
    Box({-2, 2}, {1, 1}, true);
    Frames(1);
    holder->Move({2, 2, 0});
    EXPECT_EQ(holder->spriteRenderer->color, MoveableItemContainer::whiteTransparent);
    // No frame runs between the two moves, so Move itself has to work out the flag and the colour,
    // and this second call must clear what the first one set.
    holder->Move({-2, 2, 0});
    EXPECT_FALSE(holder->isHitWithOtherObject);
    EXPECT_EQ(holder->spriteRenderer->color, Color::White());
}

TEST_F(MoveableItemContainerTest, ReleasedOverFreeSpaceTheObjectLandsWhereItsPictureWasAndFalls) {
    for (const char* name : {"DynamicItem_1", "DynamicItem_2", "DynamicItem_3"}) {
        SCOPED_TRACE(name);
        MoveableItemContainer* holder = Holder(name);
        // A Handle turns false once its object is destroyed, while the raw pointer would dangle,
        // so the handle is what gets tested after the drop.
        Handle<MoveableItemContainer> handle = holder;
        Frames(1);
        holder->Move({-1.5f, 3, 0});
        // The picture's position and the item's transform are taken before Stop, because a
        // successful drop moves the item out of the holder and the holder is then destroyed.
        const Vector3 picture = PicturePosition(holder);
        auto* prop = holder->item->GetComponent<DynamicItem>();
        ASSERT_NE(prop, nullptr);
        Transform* placed = prop->transform();
        ASSERT_TRUE(holder->Stop());
        EXPECT_EQ(placed->Parent(), stage->transform());
        EXPECT_TRUE(placed->gameObject()->ActiveInHierarchy());
        // Compared before another frame runs, while gravity has not yet moved the dynamic body;
        // the ten frames further down are what let it fall.
        ExpectNear(placed->Position(), picture);
        EXPECT_EQ(prop->rigidbody->BodyType(), RigidbodyType2D::Dynamic);
        Frames(1);
        EXPECT_FALSE(handle);
        Frames(10);
        EXPECT_LT(placed->Position().y, picture.y - 0.05f);
        // Each prop is dropped at the same point, so the last one is removed to keep the space
        // free for the next pass.
        Destroy(placed->gameObject());
        Frames(1);
    }
}

TEST_F(MoveableItemContainerTest, ATutorialHolderOnlyGoesOntoItsMarker) {
    MoveableItemContainer* holder = Holder("DynamicItem_2");
    holder->isTutorial = true;
    HintMoveableItemContainerHelper* marker = Marker(holder, {1, 2});
    EXPECT_TRUE(marker->isInitialize);
    EXPECT_EQ(marker->spriteRenderer->color, HintMoveableItemContainerHelper::GhostColor);
    ASSERT_TRUE(marker->collider);
    EXPECT_TRUE(marker->collider->IsTrigger());
    Frames(1);

    // This is free space well away from the marker at (1, 2), the kind of spot where an ordinary
    // holder may drop. The tutorial holder is refused here even though its picture stays opaque,
    // so the colour alone does not tell whether Stop will succeed.
    holder->Move({-2, 3, 0});
    EXPECT_EQ(holder->spriteRenderer->color, Color::White());
    EXPECT_FALSE(holder->Stop());
    ExpectResting(holder);

    // Near the marker, not on its middle: the object still lands exactly on it.
    holder->Move({1.2f, 2.1f, 0});
    // Move leaves the marker it overlaps in this field. The drag point is off by 0.2 and 0.1, and
    // the landing check below shows that this offset is dropped.
    EXPECT_EQ(holder->hintMoveableItemContainerHelper, marker);
    Handle<brimful::Item> item = holder->item;
    ASSERT_TRUE(holder->Stop());
    ExpectNear(item->transform()->Position(), marker->transform()->Position());
    EXPECT_FALSE(marker->gameObject()->ActiveSelf());
}

// A marker under a wall (or a wall reaching over the marker) still takes the object.
TEST_F(MoveableItemContainerTest, AMarkerWinsOverOtherOverlaps) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "free");
        MoveableItemContainer* holder = Holder("DynamicItem_2");
        holder->isTutorial = tutorial;
        HintMoveableItemContainerHelper* marker = Marker(holder, {1, 2});
        // The wall spans x from 1 to 2 and y from 1.5 to 2.5, so the marker's middle at (1, 2)
        // lies on its left edge and the picture overlaps both.
        Collider2D* wall = Box({1.5f, 2}, {1, 1});
        Frames(1);
        holder->Move({1, 2, 0});
        // The flag still reports the wall, while the colour stays white because the marker will
        // take the object; the two can disagree.
        EXPECT_TRUE(holder->isHitWithOtherObject);
        EXPECT_EQ(holder->spriteRenderer->color, Color::White());
        Handle<brimful::Item> item = holder->item;
        ASSERT_TRUE(holder->Stop());
        ExpectNear(item->transform()->Position(), marker->transform()->Position());
        EXPECT_EQ(item->transform()->Parent(), stage->transform());
        // The second pass uses the same spots, so the item, marker and wall must be gone first.
        // The holder is not listed because its accepted drop already destroys it.
        Destroy(item->gameObject());
        Destroy(marker->gameObject());
        Destroy(wall->gameObject());
        Frames(1);
    }
}

TEST_F(MoveableItemContainerTest, AnUnknownObjectGivesAnEmptyHolderThatIsNeverPlaced) {
    MoveableItemContainer* holder = Holder("NoSuchItem");
    // The name is looked up under Items/, and a failed lookup is logged while the holder itself
    // stays usable, with an empty item.
    EXPECT_TRUE(log_.HasError("Template not found: Items/NoSuchItem"));
    EXPECT_FALSE(holder->item);
    Frames(1);
    // Nothing lies at this point, so the refusal comes from the missing item and not from an
    // overlap.
    holder->Move({-2, 3, 0});
    EXPECT_FALSE(holder->Stop());
    // ExpectResting would fail here because it requires an item, so only the return to the initial
    // position is checked.
    ExpectNear(holder->transform()->Position(), holder->initialPosition);
}

}  // namespace
