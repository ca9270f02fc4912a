/*
 * Builds sprites whose rectangle lies within their texture and whose density is positive, so size
 * and bounds can divide without checks.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Border border) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    const float tw = static_cast<float>(texture->Width());
    const float th = static_cast<float>(texture->Height());
    // The position is clamped first because it limits the size: in a texture 100 wide, x 80 with
    // width 50 becomes width 20.
    rect.x = std::clamp(rect.x, 0.0f, tw);
    rect.y = std::clamp(rect.y, 0.0f, th);
    rect.width = std::clamp(rect.width, 0.0f, tw - rect.x);
    rect.height = std::clamp(rect.height, 0.0f, th - rect.y);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // A zero or negative density would make the sprite infinite; one pixel per unit is the safe floor.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    // Measured before the texture is moved from in the call below.
    Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

// A 200 × 100 pixel sprite at 100 pixels per unit with pivot (0.5, 0) spans x -1 to 1 and y 0 to
// 1.
Rect Sprite::bounds() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

}  // namespace engine
