/*
 * Builds a label as two stacked texts and keeps the lower, dark one in step with the upper one.
 * CreateLabel makes both and links them through a component on the label's own area. LateUpdate
 * then carries text and alpha across, writing them only where they differ.
 */
#include "game/ui/TextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/util/UiBuilder.h"

namespace brimful {

engine::Text* TextShadow::CreateLabel(const std::string& name, engine::Transform* parent,
                                      const std::string& text, float size, engine::Color color, float drop) {
    engine::RectTransform* shadowArea = UiBuilder::Fill(name + " Shadow", parent);
    // The same offset on both corners moves the area without changing its size.
    shadowArea->SetOffsetMin({0, -drop});
    shadowArea->SetOffsetMax({0, -drop});
    engine::Text* shadow = UiBuilder::BoldLabel("Text", shadowArea->transform(), text, size,
                                                engine::Color{0.09f, 0.12f, 0.22f, 0.55f});
    engine::RectTransform* area = UiBuilder::Fill(name, parent);
    engine::Text* label = UiBuilder::BoldLabel("Text", area->transform(), text, size, color);
    // The shadow follows the label's text.
    auto* follow = area->gameObject()->AddComponent<TextShadow>();
    follow->source = label;
    follow->shadow = shadow;
    return label;
}

void TextShadow::LateUpdate() {
    engine::Text* s = shadow.Get();
    const engine::Text* l = source.Get();
    if (!s || !l) return;
    if (s->GetText() != l->GetText()) s->SetText(l->GetText());
    engine::Color c = s->GetColor();
    // A label at alpha 0.5 with opacity 0.55 gives the copy 0.275.
    const float a = opacity * l->GetColor().a;
    if (c.a != a) {
        c.a = a;
        s->SetColor(c);
    }
}

}  // namespace brimful
