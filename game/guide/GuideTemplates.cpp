#include "game/guide/GuideTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/drawing/DrawingArt.h"
#include "game/guide/Metadata.h"
#include "game/util/Art.h"

namespace brimful {

namespace {
constexpr int kPixels = 128;
// Above the lines and the pencils of the "Line" draw layer.
constexpr int kOrderHand = 10;
}  // namespace

void GuideTemplates::Register() {
    engine::Resources::Register(MetadataPath, &BuildMetadata);
}

void GuideTemplates::BuildMetadata(engine::GameObject& root) {
    auto* metadata = root.AddComponent<Metadata>();
    engine::GameObject* hand = engine::GameObject::Create("GuideHand", root.transform());
    auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = HandSprite();
    sprite->color = {1, 1, 1, 0};
    sprite->sortingLayerID = DrawingArt::LineSortingLayer();
    sprite->sortingOrder = kOrderHand;
    hand->SetActive(false);
    metadata->spriteGuideHand = sprite;
    metadata->handPicture = HandSprite();
}

std::shared_ptr<engine::Sprite> GuideTemplates::HandSprite() {
    static const std::shared_ptr<engine::Sprite> sprite =
        Art::LoadSquareSprite(HandPicture, kPixels, {HandTipX, HandTipY}, HandSize);
    return sprite;
}

}  // namespace brimful
