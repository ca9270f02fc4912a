#pragma once

#include <vector>

#include "engine/json/JsonFields.h"
#include "engine/json/JsonMath.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace brimful {

// The level's metadata item. For now it carries only the stored form of a line, which the drawing
// controller shows as a hint path and which a drawn line reports itself as.
struct Metadata {
    // A line in stored form: where it lies, how it is turned, and its points in its own frame.
    struct Hint {
        // World position of the line.
        engine::Vector3 position;
        // Angle about the view axis, in degrees.
        float rotation = 0.0f;
        // The line's points, relative to position.
        std::vector<engine::Vector2> points;
    };
};

// Stored as {"position":{x,y,z},"rotation":r,"points":[{x,y}...]}, in that order.
BRIMFUL_JSON_FIELDS(Metadata::Hint, position, rotation, points)

}  // namespace brimful
