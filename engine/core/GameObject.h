#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

// A thing in a scene: a name, a layer, a tag, an active flag, a transform and a list of components.
class GameObject : public Object {
public:
    // Makes a new active object; under parent when given, else a root of the scene being built or of
    // the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    // Sets the layer (0..31; others log an error).
    void SetLayer(int layer);
    // Sets the layer of this object and all below it.
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every parent active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Turns the object on or off; OnEnable / OnDisable run down its subtree.
    void SetActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    // The scene the object lives in (its root's scene).
    Scene* GetScene() const;

    // Adds a component; when the object is active it wakes and enables at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->hooks_ = T::template HooksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    // The first component of type T on this object (also interfaces), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroying(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth first from this object, in sibling order; inactive objects skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.Children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* c : transform_.Children())
            c->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object, then its parents upwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // The first component whose qualified type name (TypeNames) is typeName, or nullptr.
    Component* GetComponentByTypeName(std::string_view typeName) const;
    // All components in order (those being destroyed included).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Whether a component on it (enabled or not) overrides a physics notification.
    bool HearsContacts() const { return contactHearers_ > 0; }

    // Whether Destroy was called on it and the end of the frame has not come yet.
    bool IsDestroying() const { return destroying_; }
    // Whether it survives scene loads.
    bool IsDontDestroyOnLoad() const;

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;

    GameObject(Engine* engine, std::string name);
    void Attach(std::unique_ptr<Component> c);
    static bool IsDestroying(const Component* c);
    void Reparent(Transform* parent);
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void RefreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int contactHearers_ = 0;  // components whose type overrides a physics notification
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with everything below it) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once; for the few places that cannot wait for the end of the frame.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
