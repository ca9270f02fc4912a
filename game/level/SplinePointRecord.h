#pragma once

#include "engine/json/JsonFields.h"
#include "engine/json/JsonMath.h"
#include "engine/math/Vector2.h"

namespace engine {
class Spline;
struct SplineControlPoint;
}  // namespace engine

namespace brimful {

// One spline control point as level items store it: positions and tangents in the item's own space,
// tangents relative to their point, the tangent mode as its number (0 linear, 1 continuous, 2 broken).
struct SplinePointRecord {
    int tangentMode = 0;
    engine::Vector2 position{};
    engine::Vector2 leftTangent{};
    engine::Vector2 rightTangent{};

    // The stored form of a spline's point.
    static SplinePointRecord From(const engine::SplineControlPoint& point);
    // Appends the point to the spline. A linear point's tangents are set only with keepLinearTangents
    // (the curve ignores them, but they are saved back). Returns the new point's index, or -1 when the
    // spline refuses the point (not finite).
    int AppendTo(engine::Spline& spline, bool keepLinearTangents) const;
};

BRIMFUL_JSON_FIELDS(SplinePointRecord, tangentMode, position, leftTangent, rightTangent)

}  // namespace brimful
