/*
 * Builds UI objects in code, so that callers get a laid-out rectangle, image or text from one
 * call. The layout helpers create the object and set its anchors first; images and labels are then
 * components added to such a rectangle's object. The pointers returned are to parts of the scene,
 * while sprites are shared by reference count. The one state kept between calls is the table of
 * sprites already made for a name and pixel size.
 */
#include "game/util/UiBuilder.h"

#include <unordered_map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/util/Art.h"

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

engine::RectTransform* UiBuilder::At(const std::string& name, engine::Transform* parent,
                                     engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                     engine::Vector2 pivot) {
    // One point serves as both anchor corners, so the box is pinned there and does not stretch
    // with its parent.
    return Box(name, parent, anchor, anchor, pivot, position, size);
}

engine::Image* UiBuilder::AddImage(engine::RectTransform* rt, std::shared_ptr<engine::Sprite> sprite,
                                   bool raycast) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetRaycastTarget(raycast);
    return image;
}

std::shared_ptr<engine::Sprite> UiBuilder::Picture(std::string_view name, int w, int h) {
    // Weak references: the table does not keep a sprite alive, and its pixels can be let go once
    // no image holds it.
    static std::unordered_map<std::string, std::weak_ptr<engine::Sprite>> cache;
    // The size is part of the key, so "cup" at 64 by 32 is stored as "cup@64x32" and apart from
    // the same picture at other sizes.
    const std::string key = std::string(name) + "@" + std::to_string(w) + "x" + std::to_string(h);
    // A first request and an expired entry look the same here: lock() gives nothing, and the entry
    // is filled with a new sprite below.
    if (std::shared_ptr<engine::Sprite> s = cache[key].lock()) return s;
    std::shared_ptr<engine::Sprite> s = engine::Sprite::Create(Art::LoadTexture(name, w, h));
    cache[key] = s;
    return s;
}

engine::RectTransform* UiBuilder::Fill(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name, parent);
    // Anchors on the parent's opposite corners with zero offsets make the rectangle cover the
    // parent and follow its size.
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
    // The text covers its whole parent, so as a raycast target it could take pointer hits meant
    // for a button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

engine::Text* UiBuilder::BoldLabel(const std::string& name, engine::Transform* parent,
                                   const std::string& text, float size, engine::Color color) {
    engine::Text* label = Label(name, parent, text, size, color);
    label->SetFontStyle(engine::Text::FontStyle::Bold);
    // Text wider than the rectangle runs past its sides on one line instead of wrapping.
    label->SetHorizontalOverflow(engine::Text::HorizontalWrapMode::Overflow);
    label->SetGlyphsAtCanvasScale(true);
    return label;
}

}  // namespace brimful
