#include "game/ui/TextShadow.h"

namespace brimful {

void TextShadow::LateUpdate() {
    engine::Text* s = shadow.Get();
    const engine::Text* l = source.Get();
    if (!s || !l) return;
    if (s->GetText() != l->GetText()) s->SetText(l->GetText());
    engine::Color c = s->GetColor();
    const float a = opacity * l->GetColor().a;
    if (c.a != a) {
        c.a = a;
        s->SetColor(c);
    }
}

}  // namespace brimful
