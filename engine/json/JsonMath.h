#pragma once

#include "engine/json/JsonFields.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// The engine's math types as JSON objects of their components.
namespace engine {

BRIMFUL_JSON_FIELDS(Vector2, x, y)
BRIMFUL_JSON_FIELDS(Vector3, x, y, z)
BRIMFUL_JSON_FIELDS(Quaternion, x, y, z, w)
BRIMFUL_JSON_FIELDS(Color, r, g, b, a)

}  // namespace engine
