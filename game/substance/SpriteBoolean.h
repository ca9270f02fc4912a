#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/geometry/Clipper.h"
#include "engine/geometry/Triangulation.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace brimful {

// A carvable picture: the flat sprite is replaced by a triangle mesh of the same picture whose outline is
// a set of contours with holes. Each Carve subtracts a world-space polygon from the outline, triangulates
// the rest again and rebuilds the mesh. The outline is kept in fixed point: the object's scaled local
// coordinates (its own x and y scale applied) times precision, truncated toward zero.
class SpriteBoolean : public engine::Component {
public:
    BRIMFUL_COMPONENT(SpriteBoolean)

    // Fixed-point factor of the outline.
    static constexpr float precision = 100000.0f;
    // Contours whose fixed-point area divided by precision is at most this are dropped before each
    // carve: 0.01 square units in scaled local units.
    static constexpr double MinimalValidCarvedArea = 1000.0;

    // --- set by the template ---
    // The flat picture, hidden once the mesh exists.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // The collider whose first path is the initial outline (in the object's local units). It should sit
    // on an object placed like the mesh object (see MeshObject), whose paths are scaled local units.
    engine::Handle<engine::PolygonCollider2D> polygonCollider;

    // --- state ---
    // The current outline: every outer contour and every hole of the carved shape, in fixed point.
    ClipperLib::Paths polygons;

    // Subtracts the polygon with these world-space corners (any orientation) from the outline, then
    // rebuilds the mesh (and, for the destructible form, the collider). A polygon with fewer than three
    // points, with points that are not finite numbers or without area is refused with a warning and
    // changes nothing.
    void Carve(const std::vector<engine::Vector2>& points);
    // Whether a carve has run.
    bool IsCarved() const { return isCarved_; }
    // The child object that shows the mesh (nullptr before the start step).
    engine::GameObject* MeshObject() const;
    // The triangle mesh (nullptr before the start step).
    const engine::Mesh* GetMesh() const { return mesh_.get(); }
    // The triangles of the last successful triangulation, in fixed point.
    const engine::Triangulation& Triangles() const { return triangles_; }
    // The item's local x and y scale, read at start.
    engine::Vector2 Scale() const { return scale_; }
    // Runs the start step now if it has not run yet (a carve before the first frame needs it).
    void EnsureStarted();

    void Start() override;
    void OnDestroy() override;

protected:
    // Rebuilds the mesh from the last triangulation.
    virtual void GenerateMesh();

private:
    // Triangulates the clip result; false (with a warning) when the triangulation refused it, and the
    // previous triangles are kept.
    bool Triangulate();
    // Whether the picture has any pixel that is not fully transparent.
    static bool HasVisiblePixels(const engine::SpriteRenderer& sr);

    bool started_ = false;
    bool isCarved_ = false;
    engine::Vector2 scale_{1.0f, 1.0f};
    // Local rectangle of the picture (around the object's origin) and its texture rectangle, for UVs.
    engine::Rect pictureBounds_;
    engine::Rect textureRect_;
    float textureWidth_ = 1.0f, textureHeight_ = 1.0f;
    std::shared_ptr<engine::Texture> texture_;
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Mesh> mesh_;
    engine::Handle<engine::GameObject> meshObject_;
    engine::Handle<engine::MeshRenderer> meshRenderer_;

    // Reused between carves.
    ClipperLib::Clipper clipper_;
    ClipperLib::PolyTree polyTree_;
    ClipperLib::Path carvePoints_;
    engine::Triangulation triangles_;
    engine::Triangulation scratchTriangles_;
};

}  // namespace brimful
