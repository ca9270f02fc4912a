/*
 * Converts between a live spline control point and its flat stored record, keeping only x and y on
 * the way out and filling z with 0 on the way back.
 */
#include "game/level/SplinePointRecord.h"

#include "engine/shapes/Spline.h"
#include "engine/shapes/SplineControlPoint.h"

namespace brimful {

SplinePointRecord SplinePointRecord::From(const engine::SplineControlPoint& p) {
    return {static_cast<int>(p.mode),
            {p.position.x, p.position.y},
            {p.leftTangent.x, p.leftTangent.y},
            {p.rightTangent.x, p.rightTangent.y}};
}

int SplinePointRecord::AppendTo(engine::Spline& spline, bool keepLinearTangents) const {
    const int index = spline.GetPointCount();
    // The index equals the point count, so the point goes in last; a refusal returns before the
    // calls below use an index that has no point.
    if (!spline.InsertPointAt(index, {position.x, position.y, 0.0f})) return -1;
    const engine::ShapeTangentMode mode = engine::ShapeTangentModeFromInt(tangentMode);
    spline.SetTangentMode(index, mode);
    if (keepLinearTangents || mode != engine::ShapeTangentMode::Linear) {
        spline.SetLeftTangent(index, {leftTangent.x, leftTangent.y, 0.0f});
        spline.SetRightTangent(index, {rightTangent.x, rightTangent.y, 0.0f});
    }
    return index;
}

}  // namespace brimful
