#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    BRIMFUL_COMPONENT(MeshFilter)

    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
