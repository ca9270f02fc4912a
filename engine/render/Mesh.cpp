/*
 * Measures a mesh's extent in x and y and checks that its arrays agree, so that a caller can index
 * them together.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

Rect Mesh::Bounds() const {
    if (vertices.empty()) return {};
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const Vector3& v : vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Corner plus size, with z left out: x from -1 to 3 gives x = -1 and width 4.
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    const int n = static_cast<int>(vertices.size());
    return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

}  // namespace engine
