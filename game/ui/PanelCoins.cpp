#include "game/ui/PanelCoins.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/UserData.h"
#include "game/util/Art.h"
#include "game/util/UiBuilder.h"

namespace brimful {

namespace {

// The enabled coin panels, oldest first. Handles, so that a panel that goes without being disabled (the
// end of a run) is simply skipped.
std::vector<engine::Handle<PanelCoins>>& Active() {
    static std::vector<engine::Handle<PanelCoins>> active;
    return active;
}

// Pictures are rasterised at twice their size in canvas units, so they stay sharp on large screens.
constexpr float PictureDensity = 2.0f / Art::PixelsPerUnit;

}  // namespace

PanelCoins* PanelCoins::Instance() {
    auto& active = Active();
    std::erase_if(active, [](const engine::Handle<PanelCoins>& h) { return !h; });
    return active.empty() ? nullptr : active.back().Get();
}

int64_t PanelCoins::GetCurrentValue() const {
    return UserData::Coins();
}

void PanelCoins::OnEnable() {
    Active().push_back(this);
}

void PanelCoins::OnDisable() {
    auto& active = Active();
    std::erase_if(active, [this](const engine::Handle<PanelCoins>& h) { return !h || h.Get() == this; });
}

PanelCoins* PanelCoins::Create(engine::RectTransform* parent) {
    using engine::Vector2;
    // The plate picture is 8 : 3, as is the plate right of the coin's middle (320 × 120).
    const float icon = Height + 10.0f;
    engine::RectTransform* root =
        UiBuilder::Box("PanelCoins", parent ? parent->transform() : nullptr, {0.5f, 0.5f}, {0.5f, 0.5f},
                       {0.5f, 0.5f}, {0, 0}, {Width, Height});

    // The plate starts under the middle of the coin, so the coin sits on its rounded left end.
    engine::RectTransform* plate = UiBuilder::Fill("Plate", root->transform());
    plate->SetOffsetMin({icon * 0.5f, 0});
    auto* plateImage = plate->gameObject()->AddComponent<engine::Image>();
    plateImage->SetSprite(
        Art::LoadSprite("coin_panel", (Width - icon * 0.5f) * PictureDensity, Height * PictureDensity));
    plateImage->SetRaycastTarget(false);

    // Pivoted in its middle: flying coins aim at the marker's pivot.
    engine::RectTransform* coin = UiBuilder::Box("Icon", root->transform(), {0, 0.5f}, {0, 0.5f},
                                                 {0.5f, 0.5f}, {icon * 0.5f, 0}, {icon, icon});
    auto* coinImage = coin->gameObject()->AddComponent<engine::Image>();
    coinImage->SetSprite(Art::LoadSprite("coin", icon * PictureDensity, icon * PictureDensity));
    coinImage->SetPreserveAspect(true);
    coinImage->SetRaycastTarget(false);

    // The value fills the plate right of the coin.
    engine::RectTransform* value = UiBuilder::Fill("Value", root->transform());
    value->SetOffsetMin({icon + 4.0f, 0});
    value->SetOffsetMax({-28.0f, 0});
    engine::Text* label = UiBuilder::Label("Text", value->transform(), "0", 66, engine::Color::White());
    label->SetFontStyle(engine::Text::FontStyle::Bold);
    label->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Overflow);

    auto* panel = root->gameObject()->AddComponent<PanelCoins>();
    panel->valueText = label;
    panel->marker = coin;
    return panel;
}

}  // namespace brimful
