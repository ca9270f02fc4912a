#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brimful {

// The label of one slot of the spin wheel: either a coin amount (a coin with the amount under it) or an
// egg picture.
class PrizeItem : public engine::Component {
public:
    BRIMFUL_COMPONENT(PrizeItem)

    // --- set in the scene ---
    engine::Handle<engine::RectTransform> rectTransform;
    // The coin group and the egg group; one of them shows.
    engine::Handle<engine::RectTransform> rectCurrency;
    engine::Handle<engine::RectTransform> rectEgg;
    engine::Handle<engine::Text> textCurrency;
    engine::Handle<engine::Image> imageEgg;

    // Shows the coin group with the amount ("{0}"); the egg group hides.
    void SetCurrency(int64_t amount);
    // Shows the egg group with the picture; the coin group hides.
    void SetEgg(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace brimful
