/*
 * Passes template registration, lookup and copying on to the current Engine, which holds the
 * templates. The path overloads of Instantiate load the prefab first, then hand over to the prefab
 * overloads; the placed one wraps the builder in a temporary prefab that also sets the root's
 * placement.
 */
#include "engine/core/Resources.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Resources::Register(std::string_view path, TemplateBuilder builder) {
    Engine::Current().RegisterTemplate(path, std::move(builder));
}

bool Resources::Exists(std::string_view path) {
    return static_cast<bool>(Engine::Current().FindTemplate(path));
}

Prefab Resources::Load(std::string_view path) {
    return Engine::Current().FindTemplate(path);
}

void Resources::Clear() {
    Engine::Current().ClearTemplates();
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::Current().Instantiate(prefab, parent);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, Vector3 position, Quaternion rotation) {
    Engine& e = Engine::Current();
    // An empty prefab must go on unwrapped: the wrapper below holds a builder of its own, so it
    // would pass for a usable prefab.
    if (!prefab) return e.Instantiate(prefab, parent);
    // Placed before its components wake, so Awake sees the final placement.
    GameObject* go = nullptr;
    // The lambda borrows go, prefab and the placement by reference, so it is valid only while this
    // call runs.
    e.Instantiate(Prefab(prefab.Name(),
                         [&](GameObject& root) {
                             go = &root;
                             prefab.Builder()(root);
                             // World placement comes after the builder so that it overrides
                             // whatever the builder gave the root.
                             root.transform()->SetPosition(position);
                             root.transform()->SetRotation(rotation);
                         }),
                  parent);
    return go;
}

GameObject* Instantiate(std::string_view path, Transform* parent) {
    Prefab p = Resources::Load(path);
    if (!p) {
        Log::Error("Template not found: " + std::string(path));
        return nullptr;
    }
    return Instantiate(p, parent);
}

GameObject* Instantiate(std::string_view path, Transform* parent, Vector3 position, Quaternion rotation) {
    Prefab p = Resources::Load(path);
    if (!p) {
        Log::Error("Template not found: " + std::string(path));
        return nullptr;
    }
    return Instantiate(p, parent, position, rotation);
}

}  // namespace engine
