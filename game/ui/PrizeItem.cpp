/*
 * Turns a slot's label into a coin amount or an egg picture; each setter switches both groups, so
 * a slot can change kind.
 */
#include "game/ui/PrizeItem.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace brimful {

namespace {

void Show(engine::Component* c, bool shown) {
    // Works on the whole object, so the group's children follow.
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void PrizeItem::SetCurrency(int64_t amount) {
    if (engine::Text* label = textCurrency.Get()) label->SetTextFormat("{0}", amount);
    Show(rectCurrency.Get(), true);
    Show(rectEgg.Get(), false);
}

void PrizeItem::SetEgg(std::shared_ptr<engine::Sprite> sprite) {
    Show(rectCurrency.Get(), false);
    Show(rectEgg.Get(), true);
    if (engine::Image* image = imageEgg.Get()) image->SetSprite(std::move(sprite));
}

}  // namespace brimful
