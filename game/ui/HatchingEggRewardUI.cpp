/*
 * Fills one reward tile from a Reward. Initialize stores the reward, clears the thumbnails left by
 * an earlier one, then lets the reward's type, and the prefix of its data, pick the thumbnail and
 * its pictures. Every path ends at the amount label. Missing scene handles are skipped, so a
 * partly wired tile still shows what it can.
 */
#include "game/ui/HatchingEggRewardUI.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/economy/CosmeticGlass.h"
#include "game/economy/Cosmetics.h"

namespace brimful {

namespace {

// The part of a reward's data before its first '-': the kind of prize.
std::string_view Kind(std::string_view data) {
    // Without a '-', find gives npos and substr keeps the whole text, so "coins" and "coins-x"
    // both yield "coins". The view points into the caller's string and must not outlive it.
    return data.substr(0, data.find('-'));
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void HatchingEggRewardUI::Initialize(const Reward& value) {
    reward = value;
    // A fresh tile shows no thumbnail until its reward names one: a reward of another kind shows only
    // its amount.
    DisplayThumbnail(0);
    switch (reward.type) {
        case Reward::Type::Cosmetic: {
            DisplayThumbnail(ThumbnailGlass);
            if (Kind(reward.data) != "glass") break;
            const CosmeticGlass& glass = Cosmetics::GetGlass(reward.data);
            std::shared_ptr<engine::Sprite> outline =
                glass.LoadGlassSprite(GlassPicturePixelsWide / 100.0f, GlassPicturePixelsHigh / 100.0f);
            if (engine::Image* image = imageGlassOutlineThumbnail.Get()) {
                image->SetSprite(outline);
                const engine::Vector2 pixels =
                    outline ? outline->rect().size()
                            : engine::Vector2{GlassPicturePixelsWide, GlassPicturePixelsHigh};
                // Without an outline sprite the fallback size applies: 325 x 400 times 0.4 gives
                // 130 x 160.
                image->GetRectTransform()->SetSizeDelta(pixels * GlassSizeMultiplier);
                if (engine::Image* face = imageGlassFaceThumbnail.Get()) {
                    // Only the width of this size is used; a 130 wide outline gives a face 93.6
                    // wide and 56.16 high.
                    const engine::Vector2 size = pixels * GlassSizeMultiplier * GlassFaceShare;
                    // Faces are drawn five wide to three high.
                    face->SetSprite(
                        glass.LoadFaceSadEyesOpenedSprite(size.x / 100.0f, size.x * 0.6f / 100.0f));
                    face->GetRectTransform()->SetSizeDelta({size.x, size.x * 0.6f});
                }
            }
            break;
        }
        case Reward::Type::Currency: {
            const std::string_view kind = Kind(reward.data);
            std::shared_ptr<engine::Sprite> sprite;
            if (kind == "coins") sprite = spriteRewardCoinsThumbnail;
            if (kind == "hints") sprite = spriteRewardHintThumbnail;
            // An unknown kind or an unset sprite leaves all thumbnails hidden; the break still
            // reaches the amount.
            if (!sprite) break;
            DisplayThumbnail(ThumbnailDefault);
            if (engine::Image* image = imageDefaultThumbnail.Get()) {
                image->SetSprite(sprite);
                image->SetNativeSize();
            }
            break;
        }
        case Reward::Type::Egg:
            break;
    }
    if (engine::Text* label = textAmount.Get()) label->SetText(std::to_string(reward.amount));
}

void HatchingEggRewardUI::DisplayThumbnail(int type) {
    SetShown(imageDefaultThumbnail.Get(), type == ThumbnailDefault);
    SetShown(imagePowerupThumbnail.Get(), type == ThumbnailPowerup);
    SetShown(rectGlassThumbnail.Get(), type == ThumbnailGlass);
}

}  // namespace brimful
