/*
 * Builds the triangles of a picture: DrawRect picks the area, SpriteUV the part of the texture,
 * and PopulateMesh chooses between a whole quad, a cropped bar and a pie. Both partial shapes take
 * their texture coordinates from UVAt on the full drawn rectangle, so a fill uncovers the picture
 * without squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Vector2 UVAt(Vector2 p, Rect r, Vector2 uvMin, Vector2 uvMax) {
    // A rectangle with no width or height would divide by zero, so it takes the uvMin side.
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

// Where a ray from the rectangle's centre at angle a (radians) leaves the rectangle.
Vector2 BoundaryPoint(Rect r, float a) {
    // The nearer of the two side distances wins. For 200 by 100 at 45 degrees they are about 141
    // and 71, so the ray leaves through the top, 50 right of and 50 above the centre. A ray nearly
    // parallel to a side skips that side's division.
    Vector2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    if (std::abs(dx) > 1e-6f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-6f) t = std::min(t, hh / std::abs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Vector2 Image::SpriteSize() const {
    return sprite_ ? sprite_->rect().size() : Vector2{0, 0};
}

void Image::SpriteUV(Vector2& uvMin, Vector2& uvMax) const {
    uvMin = {0, 1};
    uvMax = {1, 0};
    const Texture* tex = SpriteTexture();
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return;
    // Sprite rectangles count pixels from the texture's bottom; texture coordinates run from its top.
    Rect r = sprite_->rect();
    float w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    // In a texture 256 high, a sprite at y 0 and 64 high gets v 1 at its lower edge and 0.75 at
    // its upper.
    uvMin = {r.x / w, 1.0f - r.y / h};
    uvMax = {(r.x + r.width) / w, 1.0f - (r.y + r.height) / h};
}

const Texture* Image::SpriteTexture() const {
    return sprite_ ? sprite_->texture().get() : nullptr;
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because clamp would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    Vector2 s = SpriteSize();
    if (s.x <= 0 || s.y <= 0) return;
    RectTransform* rt = GetRectTransform();
    // The anchors are joined first, so that the size delta alone gives the size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(s);
}

Rect Image::DrawRect() const {
    Rect r = GetRectTransform()->GetRect();
    Vector2 s = SpriteSize();
    if (!preserveAspect_ || s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    Vector2 pivot = GetRectTransform()->Pivot();
    float aspect = s.x / s.y;
    // A square sprite in 200 by 100 becomes 100 wide, and a pivot x of 0.5 moves it right by 50.
    // The pivot decides where the unused room goes.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::PopulateMesh(UIMesh& mesh, Color color) const {
    mesh.texture = SpriteTexture();
    Rect r = DrawRect();
    Vector2 uvMin, uvMax;
    SpriteUV(uvMin, uvMax);
    if (type_ == Type::Simple || fillAmount_ >= 1.0f) {
        mesh.AddQuad(r.min(), r.max(), uvMin, uvMax, color);
        return;
    }
    // An empty fill adds no triangles, though the mesh already has its texture.
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod_ == FillMethod::Radial360)
        FillRadial(mesh, r, uvMin, uvMax, color);
    else
        FillBar(mesh, r, uvMin, uvMax, color);
}

void Image::FillBar(UIMesh& mesh, Rect r, Vector2 uvMin, Vector2 uvMax, Color color) const {
    Vector2 lo = r.min(), hi = r.max();
    bool fromEnd = fillOrigin_ == 1;
    if (fillMethod_ == FillMethod::Horizontal) {
        // At 0.25 of a width of 200 from the right, lo.x lies 50 before hi.x, and u covers the
        // last quarter. An origin other than 1 counts as the left or bottom.
        float w = r.width * fillAmount_;
        if (fromEnd)
            lo.x = hi.x - w;
        else
            hi.x = lo.x + w;
    } else {
        float h = r.height * fillAmount_;
        if (fromEnd)
            lo.y = hi.y - h;
        else
            hi.y = lo.y + h;
    }
    mesh.AddQuad(lo, hi, UVAt(lo, r, uvMin, uvMax), UVAt(hi, r, uvMin, uvMax), color);
}

void Image::FillRadial(UIMesh& mesh, Rect r, Vector2 uvMin, Vector2 uvMax, Color color) const {
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kOriginAngle[std::clamp(fillOrigin_, 0, 3)] * kPi / 180.0f;
    float sweep = fillAmount_ * 2.0f * kPi;
    float dir = clockwise_ ? -1.0f : 1.0f;

    // The pie's outline: the start ray, the corners it passes, the end ray.
    std::vector<std::pair<float, Vector2>> outline;  // (angle travelled, point)
    outline.push_back({0.0f, BoundaryPoint(r, start)});
    Vector2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    Vector2 c = r.center();
    for (Vector2 k : corners) {
        float a = std::atan2(k.y - c.y, k.x - c.x);
        // Angles become the distance travelled from the start in the turning direction. Adding two
        // full turns keeps the value positive, since fmod keeps the sign. For a square filled
        // clockwise from the bottom by a quarter, the lower left corner is at 45 degrees and kept,
        // the upper left at 135 and dropped.
        float travelled = std::fmod((a - start) * dir + 4.0f * kPi, 2.0f * kPi);
        if (travelled > 1e-6f && travelled < sweep) outline.push_back({travelled, k});
    }
    // The corners must follow the turn or the fan's triangles would overlap. The start point stays
    // in front, and the end ray is added after sorting.
    std::sort(outline.begin() + 1, outline.end(), [](auto& x, auto& y) { return x.first < y.first; });
    outline.push_back({sweep, BoundaryPoint(r, start + dir * sweep)});

    // Indices count from here, so the mesh may already hold other vertices. The centre comes first
    // and each neighbouring pair of outline points forms a triangle with it.
    int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({c, color, UVAt(c, r, uvMin, uvMax)});
    for (auto& [t, p] : outline)
        mesh.vertices.push_back({p, color, UVAt(p, r, uvMin, uvMax)});
    for (int i = 1; i + 1 < static_cast<int>(outline.size()) + 1; ++i)
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

}  // namespace engine
