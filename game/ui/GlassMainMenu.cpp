/*
 * Stacks the menu glass out of three pictures, water, outline and face, under one clear image that
 * catches the taps, and dresses them in a skin. Create lays the stack out in canvas units and
 * hands the images to the component, but loads no skin, so the outline and face have no picture
 * until UpdateTheme or EquipGlass runs. EquipGlass loads pictures for the pixels they will cover
 * and divides their size by pixelsPerUnit to get back to canvas units.
 */
#include "game/ui/GlassMainMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"
#include "game/water/ColorTemplate.h"
#include "game/water/GlassTemplate.h"

namespace brimful {

namespace {

// Shows sprite at its own pixel size, in canvas units of ppu pixels.
void ShowAtPixelSize(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite, float ppu) {
    if (!image) return;
    image->SetSprite(sprite);
    if (!sprite) return;
    const engine::Rect r = sprite->rect();
    image->GetRectTransform()->SetSizeDelta({r.width / ppu, r.height / ppu});
}

}  // namespace

void GlassMainMenu::UpdateTheme() {
    EquipGlass(Cosmetics::GetUsedGlass());
}

void GlassMainMenu::EquipGlass(const CosmeticGlass& glass) {
    // A ratio of zero or less counts as 1, because ShowAtPixelSize divides by it.
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    // Loader units are Art::PixelsPerUnit pixels; the pictures are wanted at the pixels they cover.
    const float units = Scale * ppu / Art::PixelsPerUnit;
    const engine::Vector2 face = GlassTemplate::FaceSize() * units;
    const engine::Vector2 body = GlassTemplate::OuterSize() * units;
    faceSad = glass.LoadFaceSadEyesOpenedSprite(face.x, face.y);
    faceSadClose = glass.LoadFaceSadEyesClosedSprite(face.x, face.y);
    faceExcited = glass.LoadFaceExcitedSprite(face.x, face.y);
    faceHappy = glass.LoadFaceHappySprite(face.x, face.y);
    ShowAtPixelSize(imageFace.Get(), faceSad, ppu);
    if (engine::Image* fill = imageFill.Get())
        if (ColorTemplate* colors = ColorTemplate::Current())
            fill->SetColor(colors->GetColorFromName("Blue"));
    ShowAtPixelSize(imageOutline.Get(), glass.LoadGlassSprite(body.x, body.y), ppu);
    if (engine::Image* outline = imageOutline.Get()) outline->SetColor(glass.color);
    // The skin is told apart by address and kept as a bare pointer, so the glass passed in has to
    // outlive the use of Equipped().
    if (equipped_ != &glass) engine::Log::Info("Main menu: the glass wears " + glass.Id());
    equipped_ = &glass;
}

GlassMainMenu* GlassMainMenu::Create(engine::RectTransform* parent, engine::Vector2 position, float ppu) {
    const engine::Vector2 outer = GlassTemplate::OuterSize();
    const float wall = GlassTemplate::WallThickness;
    engine::RectTransform* root = UiBuilder::At("Glass Main Menu", parent ? parent->transform() : nullptr,
                                                {0.5f, 0.5f}, position, outer * Scale);
    // Clear, but it takes the taps on the glass.
    auto* hit = root->gameObject()->AddComponent<engine::Image>();
    hit->SetColor({1, 1, 1, 0});
    hit->SetRaycastTarget(true);

    // The water fills the inside from the floor to a little over half way.
    const engine::Vector2 inner{(outer.x - 2.0f * wall) * Scale, (outer.y * 0.55f) * Scale};
    // Anchor and pivot are both at the bottom middle, so the water's foot rests one wall above the
    // root's and its height grows upward.
    engine::RectTransform* fillRect =
        UiBuilder::At("Fill", root->transform(), {0.5f, 0.0f}, {0, wall * Scale}, inner, {0.5f, 0.0f});
    auto* fill = fillRect->gameObject()->AddComponent<engine::Image>();
    fill->SetSprite(UiBuilder::Picture("menu_glass_water", static_cast<int>(inner.x * ppu),
                                       static_cast<int>(inner.y * ppu)));
    fill->SetRaycastTarget(false);

    // Added after the water and before the face, so that it draws over the one and under the
    // other.
    engine::RectTransform* outlineRect =
        UiBuilder::At("Outline", root->transform(), {0.5f, 0.5f}, {0, 0}, outer * Scale);
    auto* outline = outlineRect->gameObject()->AddComponent<engine::Image>();
    outline->SetRaycastTarget(false);

    // From the root's middle down half the glass, up one wall, then 0.38 world units more: the
    // face's middle sits 0.38 × 300 = 114 canvas units above the inner floor.
    const float faceY = (-outer.y * 0.5f + wall + 0.38f) * Scale;
    engine::RectTransform* faceRect =
        UiBuilder::At("Face", root->transform(), {0.5f, 0.5f}, {0, faceY}, GlassTemplate::FaceSize() * Scale);
    auto* face = faceRect->gameObject()->AddComponent<engine::Image>();
    face->SetRaycastTarget(false);

    auto* glass = root->gameObject()->AddComponent<GlassMainMenu>();
    glass->pixelsPerUnit = ppu;
    glass->imageOutline = outline;
    glass->imageFill = fill;
    glass->imageFace = face;
    return glass;
}

}  // namespace brimful
