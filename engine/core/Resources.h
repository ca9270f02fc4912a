#pragma once

#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// The resources folder: templates registered by path ("Items/Glass", "Flows/main", "Singletons/...").
class Resources {
public:
    // Registers (or replaces) the template at path.
    static void Register(std::string_view path, TemplateBuilder builder);
    static bool Exists(std::string_view path);
    // The template at path, or an empty prefab when there is none (no log: callers decide).
    static Prefab Load(std::string_view path);
    // Forgets every template (tests).
    static void Clear();
};

// Builds a copy of a template. The copy's components wake only once the whole copy is built, so each
// sees its siblings in Awake. An empty prefab logs an error and gives nullptr.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent, Vector3 position, Quaternion rotation);
// Looks the template up by path first; a missing one logs "Template not found: <path>".
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view path, Transform* parent, Vector3 position, Quaternion rotation);

}  // namespace engine
