#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace brimful {

// One item of a level file as stored: the template to create, its id, its placement relative to the
// stage and the data strings of its components, by qualified component type name, in file order.
struct LevelRecord {
    std::string templateName;
    std::string id;
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<std::pair<std::string, std::string>> components;
};

}  // namespace brimful
