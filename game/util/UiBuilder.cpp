#include "game/util/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brimful {

engine::RectTransform* UiBuilder::Box(const std::string& name, engine::Transform* parent,
                                      engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name, parent);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform* UiBuilder::Fill(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return rt;
}

engine::Text* UiBuilder::Label(const std::string& name, engine::Transform* parent, const std::string& text,
                               float size, engine::Color color) {
    engine::RectTransform* rt = Fill(name, parent);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace brimful
