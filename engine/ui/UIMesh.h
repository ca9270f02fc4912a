#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// One corner of a user-interface triangle: position in the graphic's local space (later screen pixels),
// colour, and texture coordinate (0..1, v pointing down the picture as textures store it).
struct UIVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

// Triangles one graphic draws with one texture (none: plain colour).
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    const Texture* texture = nullptr;

    void Clear() {
        vertices.clear();
        indices.clear();
        texture = nullptr;
    }
    // Adds a quad from its lower-left and upper-right corners and the matching texture coordinates.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{min.x, min.y}, color, {uvMin.x, uvMin.y}});
        vertices.push_back({{min.x, max.y}, color, {uvMin.x, uvMax.y}});
        vertices.push_back({{max.x, max.y}, color, {uvMax.x, uvMax.y}});
        vertices.push_back({{max.x, min.y}, color, {uvMax.x, uvMin.y}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

}  // namespace engine
