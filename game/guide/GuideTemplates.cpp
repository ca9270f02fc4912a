#include "game/guide/GuideTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/drawing/DrawingArt.h"
#include "game/guide/Metadata.h"
#include "game/guide/TutorialGuide.h"
#include "game/util/Art.h"

namespace brimful {

namespace {
constexpr int kPixels = 128;
// Above the lines and the pencils of the "Line" draw layer.
constexpr int kOrderHand = 10;
}  // namespace

void GuideTemplates::Register() {
    engine::Resources::Register(MetadataPath, &BuildMetadata);
    engine::Resources::Register(TutorialGuidePath, &BuildTutorialGuide);
}

void GuideTemplates::BuildTutorialGuide(engine::GameObject& root) {
    auto* guide = root.AddComponent<TutorialGuide>();
    // A screen canvas of its own, so that the label has the HUD's fonts, rich text and spacing; the item
    // keeps the label on its place in the level. No raycaster: the text never takes a press.
    engine::RectTransform* surface = engine::RectTransform::CreateObject("Canvas", root.transform());
    surface->gameObject()->AddComponent<engine::CanvasScaler>();
    surface->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(TutorialGuideSortingOrder);
    engine::RectTransform* box = engine::RectTransform::CreateObject("Text", surface->transform());
    box->SetSizeDelta({TutorialGuideWidth, TutorialGuideHeight});
    auto* label = box->gameObject()->AddComponent<engine::Text>();
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(engine::Color::FromBytes(50, 60, 80));
    label->SetRaycastTarget(false);
    guide->textLabel = label;
    guide->ApplyData();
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
