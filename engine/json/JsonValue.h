#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// A JSON document that keeps the order in which object members were added or read.
using JsonValue = nlohmann::ordered_json;

}  // namespace engine
