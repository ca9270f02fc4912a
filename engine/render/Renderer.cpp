/*
 * Holds what the kinds of renderer share: sorting layer names resolved through SortingLayer,
 * bounds, and mesh drawing. A mesh goes from local space through the object's transform to the
 * world, then through the context's map to target pixels, and reaches the device in one call.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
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
    // Starting from the first point and not from zero keeps the origin out of the box: points (0,
    // 0) and (2, 1) moved by (10, 5) give {10, 5, 2, 1}.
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

// Texture coordinates and colours are optional, but when present there must be one for each
// vertex, as they are read by the same index unchecked. Vertex z is dropped.
void Renderer::DrawLocalMesh(RenderContext& ctx, const Mesh& mesh, const Texture* texture) const {
    const Affine2D m = Affine2D::FromTransform(*transform());
    const Color tint = MaterialColor();
    const bool hasUv = !mesh.uv.empty();
    const bool hasColors = !mesh.colors.empty();
    // The scratch is shared by renderers using this context; vertices left from an earlier draw
    // would shift what the mesh's indices point at.
    ctx.ClearScratch();
    ctx.vertices.reserve(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& v = mesh.vertices[i];
        // Mesh coordinates count v from the texture's bottom row, the device from its top row.
        const Vector2 uv = hasUv ? Vector2{mesh.uv[i].x, 1.0f - mesh.uv[i].y} : Vector2{0, 0};
        const Color c = hasColors ? mesh.colors[i] * tint : tint;
        ctx.vertices.push_back({ctx.ToTarget(m.Apply({v.x, v.y})), c, uv});
    }
    ctx.device->DrawGeometry(ctx.vertices, mesh.triangles, texture, PixelOrigin::TopLeft,
                             material ? material->blendMode : BlendMode::Alpha);
}

}  // namespace engine
