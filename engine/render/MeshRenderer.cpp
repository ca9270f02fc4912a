/*
 * Hands the mesh of the object's MeshFilter to the shared drawing code and boxes its vertices in
 * world space. Draw lets nothing through to DrawLocalMesh until the mesh has passed IsValid.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Affine2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"

namespace engine {

Rect MeshRenderer::WorldBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    // With no vertices there is nothing to box, so the base class answers instead.
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return Renderer::WorldBounds();
    std::vector<Vector2> pts;
    pts.reserve(filter->mesh->vertices.size());
    for (const Vector3& v : filter->mesh->vertices)
        pts.push_back({v.x, v.y});
    return BoxAround(pts, transform());
}

void MeshRenderer::Draw(RenderContext& ctx) {
    if (!filter_ || filter_->gameObject() != gameObject()) filter_ = GetComponent<MeshFilter>();
    if (!filter_ || !filter_->mesh) return;
    const Mesh& mesh = *filter_->mesh;
    if (mesh.vertices.empty() || mesh.triangles.empty()) return;
    if (!mesh.IsValid()) {
        // Just the last bad mesh's address is kept: the same mesh stays quiet in later frames,
        // while a different bad one is logged.
        if (reportedMesh_ != &mesh)
            Log::Error("Mesh of " + gameObject()->Name() +
                       " has triangle indices or channels that do not fit its " +
                       std::to_string(mesh.vertices.size()) + " vertices");
        reportedMesh_ = &mesh;
        return;
    }
    DrawLocalMesh(ctx, mesh, material ? material->mainTexture.get() : nullptr);
}

}  // namespace engine
