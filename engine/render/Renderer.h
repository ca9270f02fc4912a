#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

class Mesh;
struct RenderContext;
class Texture;
class Transform;

// Base of everything a camera draws in the world. The render system draws renderers by sorting layer
// (its place in SortingLayer's order), then sortingOrder, then farther z first, then scene order.
class Renderer : public Component {
public:
    // Sorting layer by id (see SortingLayer) and by name.
    int sortingLayerID = 0;
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    // Order within the sorting layer; higher draws later (on top).
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Texture, colour and blend of the drawing; none means white and untextured (or the renderer's own
    // picture, for sprites and text).
    std::shared_ptr<Material> material;

    // Draws into the context's current target.
    virtual void Draw(RenderContext& context) = 0;
    // The axis-aligned world box of what it draws now; a zero-size box at the object's position when
    // it draws nothing (or its kind keeps no shape).
    virtual Rect WorldBounds() const;
    // The material's colour, or white.
    Color MaterialColor() const;

protected:
    // The world box around points of the transform's local space (world points for a null transform).
    static Rect BoxAround(const std::vector<Vector2>& points, const Transform* t);
    // Draws a mesh of the object's local space, tinted by the material colour, with the texture (none:
    // untextured) and the material's blend. The mesh's indices must fit its vertices.
    void DrawLocalMesh(RenderContext& context, const Mesh& mesh, const Texture* texture) const;
};

}  // namespace engine
