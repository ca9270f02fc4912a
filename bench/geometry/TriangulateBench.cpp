// Triangulation cost of a carved block's outline: a 200-vertex wavy outer contour with 5 round holes,
// given as floats and as the fixed-point contours Clipper produces.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/geometry/Clipper.h"
#include "engine/geometry/Triangulator.h"

using namespace engine;

namespace {

constexpr float kTwoPi = 6.2831853f;

// Walks the angle counter-clockwise from 0 and varies the distance from the centre between radius
// - wave and radius + wave, in seven lobes. The loop stops before a full turn, so the first point
// is not repeated at the end.
std::vector<Vector2> Ring(Vector2 centre, float radius, float wave, int points) {
    std::vector<Vector2> ring;
    for (int i = 0; i < points; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = radius + wave * std::sin(7.0f * a);
        ring.push_back(centre + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return ring;
}

// The holes must stay inside the outline and apart from each other. The outline never comes closer
// to the origin than 4.0 - 0.3 = 3.7, while the outer holes reach 2.2 + 0.32 = 2.52.
struct Shape {
    std::vector<Vector2> outer = Ring({0, 0}, 4.0f, 0.3f, 200);
    std::vector<std::vector<Vector2>> holes;
    Shape() {
        holes.push_back(Ring({0, 0}, 0.32f, 0, 24));
        for (int i = 0; i < 4; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / 4.0f;
            holes.push_back(Ring(Vector2{std::cos(a), std::sin(a)} * 2.2f, 0.32f, 0, 24));
        }
    }
};

void BM_TriangulateFloatPolygonWith5Holes(benchmark::State& state) {
    const Shape shape;
    Triangulation t;
    for (auto _ : state) {
        // Emptied in each iteration, so the count read after the loop is for one shape.
        t.Clear();
        Triangulator::Append(shape.outer, shape.holes, t);
        benchmark::DoNotOptimize(t.indices.data());
    }
    // With 200 + 5 * 24 = 320 vertices and 5 holes, a triangulation using every vertex has 320 + 2
    // * 5 - 2 = 328 triangles.
    state.counters["triangles"] = static_cast<double>(t.TriangleCount());
}
BENCHMARK(BM_TriangulateFloatPolygonWith5Holes)->Unit(benchmark::kMicrosecond);

void BM_TriangulateFixedPointPolygonWith5Holes(benchmark::State& state) {
    const Shape shape;
    // Converted before the loop, so the timing leaves out the float to fixed-point step.
    const ClipperLib::Path outer = Clipper::ToPath(shape.outer, 100000.0f);
    const ClipperLib::Paths holes = Clipper::ToPaths(shape.holes, 100000.0f);
    Triangulation t;
    for (auto _ : state) {
        t.Clear();
        Triangulator::Append(outer, holes, t);
        benchmark::DoNotOptimize(t.indices.data());
    }
    state.counters["triangles"] = static_cast<double>(t.TriangleCount());
}
BENCHMARK(BM_TriangulateFixedPointPolygonWith5Holes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
