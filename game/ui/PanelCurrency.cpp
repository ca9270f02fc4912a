#include "game/ui/PanelCurrency.h"

#include "engine/core/GameObject.h"

namespace brimful {

engine::Vector3 PanelCurrency::AimPosition() const {
    if (engine::RectTransform* m = marker.Get()) return m->transform()->Position();
    return transform()->Position();
}

void PanelCurrency::Start() {
    image_ = gameObject()->GetComponentInChildren<engine::Image>(true);
    Refresh();
}

void PanelCurrency::Update() {
    Refresh();
}

void PanelCurrency::Refresh() {
    int64_t shown = ShownValue();
    // Writing the same text again would lay the label out anew every frame for nothing.
    if (shown == lastValue_) return;
    lastValue_ = shown;
    if (engine::Text* label = valueText.Get()) label->SetTextFormat("{0:n0}", shown);
}

}  // namespace brimful
