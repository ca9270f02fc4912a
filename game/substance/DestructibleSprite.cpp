#include "game/substance/DestructibleSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace brimful {

void DestructibleSprite::GenerateMesh() {
    SpriteBoolean::GenerateMesh();
    engine::PolygonCollider2D* collider = polygonCollider.Get();
    if (!collider) return;
    // The collider lies on this object, so its paths are local units: the scaled local outline with the
    // object's scale taken off again.
    const engine::Vector2 s = Scale();
    const float fx = 1.0f / (precision * (s.x != 0.0f ? s.x : 1.0f));
    const float fy = 1.0f / (precision * (s.y != 0.0f ? s.y : 1.0f));
    paths_.resize(polygons.size());
    for (size_t k = 0; k < polygons.size(); ++k) {
        std::vector<engine::Vector2>& path = paths_[k];
        path.clear();
        for (const ClipperLib::IntPoint& p : polygons[k])
            path.push_back({static_cast<float>(p.X) * fx, static_cast<float>(p.Y) * fy});
        if (!path.empty()) path.push_back(path.front());
    }
    // Convex pieces from the mesh's triangles, in local units like the paths.
    // Slivers the simulation cannot take are left out here already (weld distance and area in local
    // units), so that rebuilding the collider does not report them on every carve.
    const float u =
        std::max(std::fabs(s.x), std::fabs(s.y)) > 0.0f ? std::max(std::fabs(s.x), std::fabs(s.y)) : 1.0f;
    const float weld = engine::ShapeBuilder::kWeldDistance / u,
                minArea = engine::ShapeBuilder::kMinArea / (u * u);
    if (s.x == s.y) {
        engine::ConvexDecomposer::FromTriangulation(
            Triangles(), static_cast<double>(precision) * (s.x != 0.0f ? s.x : 1.0f), weld, minArea, pieces_);
    } else {
        // A lossy scale turns the merged pieces; they are merged from local corners all the same.
        engine::Triangulation local = Triangles();
        for (auto& v : local.vertices) {
            v.x /= s.x != 0.0f ? s.x : 1.0f;
            v.y /= s.y != 0.0f ? s.y : 1.0f;
        }
        engine::ConvexDecomposer::FromTriangulation(local, precision, weld, minArea, pieces_);
    }
    collider->SetPaths(paths_, pieces_.pieces);
}

}  // namespace brimful
