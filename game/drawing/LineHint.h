#pragma once

#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/JsonMath.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace brimful {

// A line in stored form: where it lies, how it is turned, and its points in its own frame. A drawn line
// reports itself in this form, and the drawing controller shows one as a hint path; level guides store
// their solution lines in it.
struct LineHint {
    // World position of the line.
    engine::Vector3 position;
    // Angle about the view axis, in degrees.
    float rotation = 0.0f;
    // The line's points, relative to position.
    std::vector<engine::Vector2> points;
};

// Stored as {"position":{x,y,z},"rotation":r,"points":[{x,y}...]}, in that order.
BRIMFUL_JSON_FIELDS(LineHint, position, rotation, points)

}  // namespace brimful
