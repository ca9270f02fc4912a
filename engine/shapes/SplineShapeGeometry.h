#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/shapes/Spline.h"

namespace engine {

struct SplineShapeProfile;

// What a spline shape draws and collides with, in the shape's own space: the tessellated curve, its
// outer normals, the edge strip and the fill. Built from a spline and a profile; input that cannot be
// drawn (too few points, points that coincide, a curve without area to fill) logs a warning line and
// leaves the parts it spoils empty.
class SplineShapeGeometry {
public:
    // Curved segments are cut into this many steps unless asked otherwise.
    static constexpr int DefaultDetail = 16;

    // The curve as a polyline (a closed curve does not repeat its first sample).
    std::vector<Spline::Sample> samples;
    // Unit normal per sample pointing to the outer side (the left of an open curve, away from the area of
    // a closed one); the average of the two edges' normals at joins.
    std::vector<Vector2> normals;
    bool closed = false;
    // The edge strip: four vertices and two triangles per quad; texture coordinates of the profile's edge
    // texture, colours the profile's edge colour. Corner pieces come after the strip's quads.
    Mesh edge;
    // Number of corner pieces at the end of the edge mesh.
    int cornerCount = 0;
    // The fill of a closed curve: texture coordinates repeat every fill tile (each triangle is cut at
    // tile borders so that every piece maps inside one copy of the texture).
    Mesh fill;

    void Clear();
    // Rebuilds everything. `owner` names the shape in log lines. `detail` is the number of steps per
    // curved segment.
    void Build(const Spline& spline, const SplineShapeProfile& profile, int detail, std::string_view owner);
    // Whether the curve can be drawn and collided with (at least two samples, three when closed).
    bool HasCurve() const { return samples.size() >= (closed ? 3u : 2u); }
    // The curve's sample positions, pushed out along the normals by `offset`.
    std::vector<Vector2> Outline(float offset = 0.0f) const;

private:
    void BuildNormals();
    void BuildEdge(const Spline& spline, const SplineShapeProfile& profile, std::string_view owner);
    void BuildFill(const SplineShapeProfile& profile, std::string_view owner);

    // 1 when the outer side is the left of the walk along the samples, −1 when it is the right.
    float side_ = 1.0f;
};

}  // namespace engine
