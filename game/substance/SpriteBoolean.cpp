/*
 * Cuts polygons out of a sprite's outline and shows the remainder as a textured triangle mesh on a
 * child object. EnsureStarted builds that child and draws the first outline; after that each Carve
 * clips the outline with Clipper, and Triangulate and GenerateMesh turn the result into triangles
 * and then vertices. The outline lives on between carves in polygons, while polyTree_ holds only
 * the latest clip result and must be filled before Triangulate runs.
 */
#include "game/substance/SpriteBoolean.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Triangulator.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace brimful {

namespace {

using ClipperLib::cInt;

cInt ToFixed(float scaledLocal) {
    // Clipper throws on coordinates beyond its range, and converting a larger float is undefined.
    const double v = static_cast<double>(scaledLocal) * SpriteBoolean::precision;
    // Clamping would not remove a NaN, and casting one to an integer is undefined.
    if (std::isnan(v)) return 0;
    constexpr auto limit = static_cast<double>(engine::Clipper::MaxCoordinate / 2);
    return static_cast<cInt>(std::clamp(v, -limit, limit));
}

// Runs the difference of the paths added to clipper into tree; false (tree empty) when Clipper refuses.
bool Difference(ClipperLib::Clipper& clipper, ClipperLib::PolyTree& tree) {
    try {
        // Even-odd filling ignores winding direction, so a carve polygon may run either way round.
        return clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftEvenOdd,
                               ClipperLib::pftEvenOdd);
    } catch (const std::exception&) {
        // An exception can come part way through, so whatever the tree holds by then is discarded.
        tree.Clear();
        return false;
    }
}

// Replaces paths by every contour of the tree (outer contours and holes, depth first), reusing the
// storage of the paths already there.
void FlattenInto(const ClipperLib::PolyTree& tree, ClipperLib::Paths& paths) {
    size_t n = 0;
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        if (node->Contour.empty()) continue;
        if (n == paths.size()) paths.emplace_back();
        paths[n++] = node->Contour;
    }
    // Drops contours left over from an earlier outline that had more of them.
    paths.resize(n);
}

}  // namespace

engine::GameObject* SpriteBoolean::MeshObject() const {
    return meshObject_.Get();
}

// Stops at the first pixel with alpha above 0, so only a fully transparent picture costs a whole
// scan. A missing sprite or texture counts as nothing visible.
bool SpriteBoolean::HasVisiblePixels(const engine::SpriteRenderer& sr) {
    const engine::Sprite* sprite = sr.sprite.get();
    const engine::Texture* texture = sprite ? sprite->texture().get() : nullptr;
    if (!texture) return false;
    const engine::Rect& r = sprite->rect();
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (texture->GetPixel(x, y).a > 0) return true;
    return false;
}

void SpriteBoolean::EnsureStarted() {
    if (started_) return;
    started_ = true;
    engine::Transform* t = transform();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* sr = spriteRenderer.Get();
    if (!polygonCollider) polygonCollider = GetComponent<engine::PolygonCollider2D>();

    const engine::Vector3 localScale = t->LocalScale();
    // Outline, carve points and texture coordinates all use this one stored value, which keeps
    // them in the same units.
    scale_ = {localScale.x, localScale.y};

    // The mesh object undoes the item's own scale, so that the scaled local coordinates of the mesh
    // show at their true size.
    engine::GameObject* meshObject = engine::GameObject::Create("Mesh", t);
    meshObject->SetLayer(gameObject()->Layer());
    engine::Transform* mt = meshObject->transform();
    mt->SetLocalPosition({0.0f, 0.0f, 0.0f});
    mt->SetLocalRotation(engine::Quaternion::Identity());
    // An item scaled by 2 gets a child scaled by 0.5, so a local x of 3, stored in the mesh as 6,
    // still shows 6 units out. A zero scale has no inverse and uses 1.
    auto inverse = [](float s) { return s != 0.0f ? 1.0f / s : 1.0f; };
    mt->SetLocalScale({inverse(localScale.x), inverse(localScale.y), inverse(localScale.z)});
    meshObject_ = meshObject;
    auto* filter = meshObject->AddComponent<engine::MeshFilter>();
    mesh_ = std::make_shared<engine::Mesh>();
    filter->mesh = mesh_;
    auto* renderer = meshObject->AddComponent<engine::MeshRenderer>();
    meshRenderer_ = renderer;

    const engine::Sprite* sprite = sr ? sr->sprite.get() : nullptr;
    texture_ = sprite ? sprite->texture() : nullptr;
    if (sr) {
        // The sprite's tint and material colour are multiplied into the new material, and its
        // sorting is copied below, so the mesh takes over the hidden sprite's look and draw order.
        material_ = std::make_shared<engine::Material>(texture_, sr->color * sr->MaterialColor());
        renderer->material = material_;
        renderer->sortingLayerID = sr->sortingLayerID;
        renderer->sortingOrder = sr->sortingOrder;
        pictureBounds_ = sr->LocalBounds();
    }
    if (sprite && texture_) {
        textureRect_ = sprite->rect();
        textureWidth_ = static_cast<float>(texture_->Width());
        textureHeight_ = static_cast<float>(texture_->Height());
    }

    // The initial outline: the collider's first path (or the picture's rectangle), in fixed point.
    polygons.clear();
    if (!sr || !texture_ || !HasVisiblePixels(*sr)) {
        engine::Log::Warning("Carvable picture on " + gameObject()->Name() +
                             (texture_ ? " is fully transparent" : " has no picture") +
                             ": it has no outline and nothing to carve");
    } else {
        ClipperLib::Path outline;
        engine::PolygonCollider2D* collider = polygonCollider.Get();
        if (collider && collider->PathCount() > 0 && collider->GetPath(0).size() >= 3) {
            for (engine::Vector2 p : collider->GetPath(0))
                outline.push_back({ToFixed(p.x * scale_.x), ToFixed(p.y * scale_.y)});
        } else {
            // Without a usable collider path the picture's four corners serve, listed in order
            // round the rectangle so that the outline does not cross itself.
            const engine::Rect& b = pictureBounds_;
            for (engine::Vector2 p : {b.min(), engine::Vector2{b.x + b.width, b.y}, b.max(),
                                      engine::Vector2{b.x, b.y + b.height}})
                outline.push_back({ToFixed(p.x * scale_.x), ToFixed(p.y * scale_.y)});
        }
        polygons.push_back(std::move(outline));
    }

    // Normalises the initial outline for the first triangulation; polygons keeps the raw contour until
    // the first carve.
    clipper_.Clear();
    polyTree_.Clear();
    clipper_.AddPaths(polygons, ClipperLib::ptSubject, true);
    if (!Difference(clipper_, polyTree_))
        engine::Log::Warning("Carvable picture on " + gameObject()->Name() +
                             ": the outline cannot be clipped");
    // The result is not checked here: after a failure there are no earlier triangles, so
    // GenerateMesh leaves an empty mesh and a disabled renderer.
    Triangulate();
    GenerateMesh();
    if (sr) sr->SetEnabled(false);
}

void SpriteBoolean::Start() {
    EnsureStarted();
}

void SpriteBoolean::OnDestroy() {
    // The renderer on the child object holds a second reference to the material, so both are
    // dropped.
    if (engine::MeshRenderer* r = meshRenderer_.Get()) r->material.reset();
    material_.reset();
}

void SpriteBoolean::Carve(const std::vector<engine::Vector2>& points) {
    EnsureStarted();
    if (points.size() < 3) {
        engine::Log::Warning("Carve on " + gameObject()->Name() + " refused: fewer than 3 points");
        return;
    }
    // Every point is checked before the outline is touched, since ToFixed would quietly turn a NaN
    // into 0.
    for (engine::Vector2 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            engine::Log::Warning("Carve on " + gameObject()->Name() +
                                 " refused: a point is not a finite number");
            return;
        }
    }
    engine::Transform* t = transform();
    carvePoints_.clear();
    for (engine::Vector2 p : points) {
        // World to local divides by the item's scale and scale_ puts it back, matching the units
        // of polygons. For an unrotated root item at x = 1 with scale 2, world x 5 becomes local
        // 2, scaled 4, fixed 400000.
        engine::Vector3 q = t->InverseTransformPoint({p.x, p.y, 0.0f});
        carvePoints_.push_back({ToFixed(q.x * scale_.x), ToFixed(q.y * scale_.y)});
    }
    // The area is signed, so either orientation passes and only an exact zero is refused: points
    // on one line, or a crossing polygon whose lobes cancel out.
    if (ClipperLib::Area(carvePoints_) == 0.0) {
        engine::Log::Warning("Carve on " + gameObject()->Name() + " refused: the polygon has no area");
        return;
    }

    // Pieces (and holes) too small to matter are dropped before the clip, so a fragment cut off by this
    // carve lasts until the next one.
    for (size_t i = polygons.size(); i-- > 0;) {
        // Holes can have negative area, hence fabs. A square of 10000 by 10000 fixed units gives
        // 1e8 / 100000 = 1000 and is still dropped, as the limit is inclusive. Walking backwards
        // keeps the remaining indices valid after an erase.
        if (std::fabs(ClipperLib::Area(polygons[i])) / precision <= MinimalValidCarvedArea)
            polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Clipper keeps the paths it was given, so without this the previous carve's paths would join
    // the new clip.
    clipper_.Clear();
    polyTree_.Clear();
    clipper_.AddPaths(polygons, ClipperLib::ptSubject, true);
    clipper_.AddPath(carvePoints_, ClipperLib::ptClip, true);
    if (!Difference(clipper_, polyTree_)) {
        // The outline stays as it was before this carve.
        engine::Log::Warning("Carve on " + gameObject()->Name() + " refused: the outline cannot be clipped");
        return;
    }
    // The flat list loses the tree's nesting, but even-odd filling recovers which contours are
    // holes at the next clip.
    FlattenInto(polyTree_, polygons);

    // A triangulation that fails keeps the previous mesh, collider and carved flag; the next carve
    // starts from the clipped outline.
    if (!Triangulate()) return;
    GenerateMesh();
    // Also set when the polygon missed the outline and removed nothing.
    isCarved_ = true;
}

bool SpriteBoolean::Triangulate() {
    // Filling a scratch set means that a refusal part way leaves triangles_ intact. The swap then
    // installs the new set and keeps the old one's storage for the next run.
    scratchTriangles_.Clear();
    if (!engine::Triangulator::Append(polyTree_, scratchTriangles_)) {
        engine::Log::Warning("Carvable picture on " + gameObject()->Name() +
                             ": the outline could not be triangulated; the mesh stays as it was");
        return false;
    }
    std::swap(triangles_, scratchTriangles_);
    return true;
}

// Gives each triangle three vertices of its own, shared with no neighbour, and rewrites the
// existing mesh object, so the filter's pointer to it stays valid.
void SpriteBoolean::GenerateMesh() {
    engine::Mesh& mesh = *mesh_;
    mesh.Clear();
    const size_t count = triangles_.TriangleCount();
    mesh.vertices.reserve(count * 3);
    mesh.triangles.reserve(count * 3);
    mesh.uv.reserve(count * 3);
    // Texture coordinates: the picture's local rectangle maps onto its rectangle of the texture.
    const float invW = pictureBounds_.width != 0.0f ? 1.0f / pictureBounds_.width : 0.0f;
    // A picture of zero height would divide by zero; factor 0 maps the whole axis to one texture
    // row instead.
    const float invH = pictureBounds_.height != 0.0f ? 1.0f / pictureBounds_.height : 0.0f;
    const float sx = scale_.x != 0.0f ? scale_.x : 1.0f, sy = scale_.y != 0.0f ? scale_.y : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        for (const engine::Triangulation::Point& p : triangles_.Triangle(i)) {
            const float x = static_cast<float>(p.x) / precision, y = static_cast<float>(p.y) / precision;
            // Read before the vertex is added, the count is the index that vertex will get.
            mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
            mesh.vertices.push_back({x, y, 0.0f});
            // Undoes the scale, then finds the fraction across the picture. With scale 2 and
            // bounds from -1 with width 2, mesh x 1 gives (0.5 + 1) * 0.5 = 0.75; in a texture
            // rectangle at 64, 128 wide, of a 256-wide texture, u is 160 / 256 = 0.625.
            const float fx = (x / sx - pictureBounds_.x) * invW, fy = (y / sy - pictureBounds_.y) * invH;
            mesh.uv.push_back({(textureRect_.x + fx * textureRect_.width) / textureWidth_,
                               (textureRect_.y + fy * textureRect_.height) / textureHeight_});
        }
    }
    // When no triangles remain the renderer is switched off rather than left to draw an empty
    // mesh.
    if (engine::MeshRenderer* r = meshRenderer_.Get()) r->SetEnabled(count > 0);
}

}  // namespace brimful
