#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangles in an object's local space: vertices, three vertex indices per triangle, and per vertex an
// optional texture coordinate (0..1, v = 0 at the texture's bottom row) and an optional colour.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // Empty, or one per vertex.
    std::vector<Vector2> uv;
    // Empty, or one per vertex (multiplies the material's colour).
    std::vector<Color> colors;

    void Clear() {
        vertices.clear();
        triangles.clear();
        uv.clear();
        colors.clear();
    }
    // The local bounds of the vertices (empty rectangle for no vertices).
    Rect Bounds() const;
    // Whether every triangle index is inside the vertices and the extra channels fit.
    bool IsValid() const;
};

}  // namespace engine
