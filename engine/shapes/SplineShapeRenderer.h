#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class SplineShapeController;
class Texture;

// Draws the SplineShapeController on the same object: the fill with the profile's fill texture, then
// the edge strip over it with the edge texture, placed by the object's transform and tinted by the
// material's colour (the material's texture is not used). Nothing is drawn without a controller.
class SplineShapeRenderer : public Renderer {
public:
    BRIMFUL_COMPONENT(SplineShapeRenderer)

    void Draw(RenderContext& context) override;
    Rect WorldBounds() const override;

private:
    void DrawMesh(RenderContext& context, const Mesh& mesh, const Texture* texture);
};

}  // namespace engine
