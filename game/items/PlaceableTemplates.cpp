/*
 * Registers one builder per resource path; each fills the root object it is given. The container
 * builder hangs a plate, a picture and a label under the root, all starting at the same offset,
 * and hands their renderers to the container component. The marker builder needs no children: one
 * sprite renderer and its helper sit on the root itself. Neither the picture nor the ghost gets a
 * sprite here.
 */
#include "game/items/PlaceableTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/items/HintMoveableItemContainerHelper.h"
#include "game/items/MoveableItemContainer.h"
#include "game/util/Art.h"

namespace brimful {

using namespace engine;

namespace {

// The plate's picture: drawn sliced, so its rounded corners keep their size whatever the plate's size.
constexpr float kPlateArtSize = 1.2f;
constexpr float kPlateCorner = 0.3f;

std::shared_ptr<Sprite> PlateSprite() {
    std::shared_ptr<Sprite> whole = Art::LoadSprite("holder_plate", kPlateArtSize, kPlateArtSize);
    // Borders are in texture pixels, so the corner's world size is scaled by the sprite's density:
    // at 100 pixels per unit, 0.3 units make a border of 30.
    const float border = kPlateCorner * whole->pixelsPerUnit();
    return Sprite::Create(whole->texture(), whole->rect(), {0.5f, 0.5f}, whole->pixelsPerUnit(),
                          {border, border, border, border});
}

}  // namespace

void PlaceableTemplates::Register() {
    Resources::Register(ContainerPath, [](GameObject& root) { BuildContainer(root); });
    Resources::Register(MarkerPath, [](GameObject& root) { BuildMarker(root); });
}

void PlaceableTemplates::BuildContainer(GameObject& root) {
    auto* container = root.AddComponent<MoveableItemContainer>();

    GameObject* plateObject = GameObject::Create("Background", root.transform());
    plateObject->transform()->SetLocalPosition(PictureOffset());
    auto* plate = plateObject->AddComponent<SpriteRenderer>();
    plate->sprite = PlateSprite();
    plate->drawMode = SpriteRenderer::DrawMode::Sliced;
    // In sliced mode this size decides how large the plate is drawn; it starts as a square of the
    // smallest width.
    plate->size = {MoveableItemContainer::MinPlateWidth, MoveableItemContainer::MinPlateWidth};
    plate->sortingOrder = OrderPlate;

    GameObject* pictureObject = GameObject::Create("Picture", root.transform());
    pictureObject->transform()->SetLocalPosition(PictureOffset());
    auto* picture = pictureObject->AddComponent<SpriteRenderer>();
    picture->sortingOrder = OrderPicture;

    GameObject* labelObject = GameObject::Create("Label", root.transform());
    labelObject->transform()->SetLocalPosition(PictureOffset());
    auto* label = labelObject->AddComponent<TextMesh>();
    label->text = std::string(LabelText);
    // The em is characterSize × fontSize ÷ 10: a large font size keeps the glyphs smooth.
    label->fontSize = 30;
    // With a font size of 30 the em is three times characterSize, so 0.3 / 3 = 0.1 gives back 0.3.
    // Change the divisor together with fontSize.
    label->characterSize = LabelHeight / 3.0f;
    label->color = Color::FromBytes(63, 85, 102);
    label->sortingOrder = OrderLabel;

    container->spriteRendererBackground = plate;
    container->spriteRenderer = picture;
    container->text = label;
}

void PlaceableTemplates::BuildMarker(GameObject& root) {
    auto* ghost = root.AddComponent<SpriteRenderer>();
    ghost->sortingOrder = OrderMarker;
    root.AddComponent<HintMoveableItemContainerHelper>()->spriteRenderer = ghost;
}

}  // namespace brimful
