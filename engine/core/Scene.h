#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects in order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Loaded and not being unloaded.
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;

    std::string name_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
