#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Triangles covering polygons: a shared vertex list and three indices per triangle, each triangle
// counter-clockwise. Vertices are doubles so that integer (fixed-point) input comes back exactly.
struct Triangulation {
    // One vertex.
    struct Point {
        double x = 0.0;
        double y = 0.0;
        constexpr bool operator==(const Point&) const = default;
    };

    std::vector<Point> vertices;
    // Three entries per triangle, indices into vertices.
    std::vector<int32_t> indices;

    // Number of triangles.
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // The three corners of triangle i, counter-clockwise.
    std::array<Point, 3> Triangle(std::size_t i) const {
        return {vertices[indices[i * 3]], vertices[indices[i * 3 + 1]], vertices[indices[i * 3 + 2]]};
    }
    // Total area of all triangles.
    double Area() const {
        double sum = 0.0;
        for (std::size_t i = 0; i < TriangleCount(); ++i) {
            auto [a, b, c] = Triangle(i);
            sum += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
        }
        return sum;
    }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace engine
