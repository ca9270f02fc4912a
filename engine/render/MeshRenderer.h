#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with the material's texture and colour, placed
// by the object's transform. A mesh with bad indices logs an error once and is not drawn.
class MeshRenderer : public Renderer {
public:
    BRIMFUL_COMPONENT(MeshRenderer)

    void Draw(RenderContext& context) override;
    Rect WorldBounds() const override;

private:
    MeshFilter* filter_ = nullptr;
    const void* reportedMesh_ = nullptr;
};

}  // namespace engine
