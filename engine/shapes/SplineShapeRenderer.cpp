#include "engine/shapes/SplineShapeRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/shapes/SplineShapeController.h"

namespace engine {

Rect SplineShapeRenderer::WorldBounds() const {
    const auto* controller = GetComponent<SplineShapeController>();
    if (!controller) return Renderer::WorldBounds();
    const SplineShapeGeometry& g = controller->Geometry();
    std::vector<Vector2> pts;
    pts.reserve(g.edge.vertices.size() + g.fill.vertices.size());
    for (const Mesh* mesh : {&g.edge, &g.fill})
        for (const Vector3& v : mesh->vertices)
            pts.push_back({v.x, v.y});
    if (pts.empty()) return Renderer::WorldBounds();
    return BoxAround(pts, transform());
}

void SplineShapeRenderer::Draw(RenderContext& ctx) {
    const auto* controller = GetComponent<SplineShapeController>();
    if (!controller) return;
    const SplineShapeGeometry& g = controller->Geometry();
    const SplineShapeProfile& profile = controller->ProfileInUse();
    DrawMesh(ctx, g.fill, profile.fillTexture.get());
    DrawMesh(ctx, g.edge, profile.edgeTexture.get());
}

void SplineShapeRenderer::DrawMesh(RenderContext& ctx, const Mesh& mesh, const Texture* texture) {
    if (mesh.vertices.empty() || mesh.triangles.empty()) return;
    const Affine2D m = Affine2D::FromTransform(*transform());
    const Color tint = MaterialColor();
    const bool hasUv = !mesh.uv.empty();
    const bool hasColors = !mesh.colors.empty();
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
