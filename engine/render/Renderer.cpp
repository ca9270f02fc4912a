#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/SortingLayer.h"

namespace engine {

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    sortingLayerID = SortingLayer::NameToID(name);
}

Rect Renderer::WorldBounds() const {
    Vector3 p = transform()->Position();
    return {p.x, p.y, 0, 0};
}

Rect Renderer::BoxAround(const std::vector<Vector2>& points, const Transform* t) {
    Vector3 o = t ? t->Position() : Vector3{};
    if (points.empty()) return {o.x, o.y, 0, 0};
    Affine2D m = t ? Affine2D::FromTransform(*t) : Affine2D{};
    Vector2 first = m.Apply(points[0]);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const Vector2& p : points) {
        Vector2 w = m.Apply(p);
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y);
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Color Renderer::MaterialColor() const {
    return material ? material->color : Color::White();
}

}  // namespace engine
