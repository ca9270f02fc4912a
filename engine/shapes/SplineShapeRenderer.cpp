/*
 * Draws and measures the meshes that the SplineShapeController on the same object has built,
 * without changing them. Both entry points look the controller up anew on each call, so no pointer
 * to it is kept here.
 */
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
    // Bounds come from the mesh vertices, not the curve samples, because the strip's width can
    // reach past the curve.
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
    // An empty mesh is normal here: an open curve has no fill, and unusable input leaves its parts
    // empty.
    if (mesh.vertices.empty() || mesh.triangles.empty()) return;
    DrawLocalMesh(ctx, mesh, texture);
}

}  // namespace engine
