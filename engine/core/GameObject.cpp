/*
 * Handles an object's active state, layer and place in the hierarchy, and passes creation and
 * destruction to the current engine. A root sits in its scene's roots_ and holds scene_; a child
 * has no scene_ of its own and finds it by walking up to its root. Activity flows downwards: a
 * change recomputes the cached flag, hands the components to the engine, then repeats this for the
 * children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeNames.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::kCount) {
        Log::Error("Layer out of range on " + name_ + ": " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    // A bad layer is logged once for every object in the subtree, as each call checks it again.
    for (Transform* c : transform_.Children())
        c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    // Under an inactive parent only activeSelf_ changes in effect; activeInHierarchy_ stays false
    // until the parent is on.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

Scene* GameObject::GetScene() const {
    const Transform* t = &transform_;
    while (t->Parent())
        t = t->Parent();
    return t->gameObject()->scene_;
}

bool GameObject::IsDontDestroyOnLoad() const {
    return GetScene() == engine_->DontDestroyOnLoadScene();
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!IsDestroying(c.get()) && TypeNames::Matches(typeName, c->TypeName())) return c.get();
    return nullptr;
}

bool GameObject::IsDestroying(const Component* c) {
    return c->destroying_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    // hooks_ must be set before this call, as AddComponent does, or the count behind HearsContacts
    // misses the component.
    if (raw->hooks_ & Component::kContacts) ++contactHearers_;
    // Stored before the refresh, so hooks run by it can already find the component on its owner.
    components_.push_back(std::move(c));
    if (!destroying_) engine_->RefreshComponent(raw);
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be updated before its children.
    const Transform* p = transform_.Parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    activeInHierarchy_ = activeSelf_ && parentActive;
    if (components_.empty() && transform_.children_.empty()) return;
    // A hook may add or destroy components and children, or destroy this very object, while we walk
    // them: walk handles taken beforehand and stop once this object is gone. Components added on the
    // way were refreshed as they were added.
    Handle<GameObject> self(this);
    std::vector<Handle<Component>> components;
    components.reserve(components_.size());
    for (auto& c : components_)
        components.emplace_back(c.get());
    for (auto& h : components) {
        if (Component* c = h.Get()) engine_->RefreshComponent(c);
        // self is tested first because destroying_ is a member and can't be read once this object
        // is gone.
        if (!self || destroying_) return;
    }
    std::vector<Handle<GameObject>> children;
    children.reserve(transform_.children_.size());
    for (Transform* t : transform_.children_)
        children.emplace_back(t->gameObject());
    for (auto& h : children) {
        if (GameObject* child = h.Get()) child->RefreshActiveInHierarchy();
        if (!self || destroying_) return;
    }
}

void GameObject::Reparent(Transform* parent) {
    // Taken before detaching, while the walk up still reaches the old root. A child moved to no
    // parent thus becomes the last root of the scene it was in.
    Scene* scene = GetScene();
    if (transform_.parent_) {
        transform_.DetachFromParent();
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        scene_ = nullptr;
    }
    if (parent) {
        transform_.parent_ = parent;
        parent->children_.push_back(&transform_);
    } else {
        // An object without a scene goes to the active one; if that is null too, it is in no root
        // list.
        scene_ = scene ? scene : engine_->ActiveScene();
        if (scene_) scene_->roots_.push_back(this);
    }
}

int GameObject::RootSiblingIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootSiblingIndex(int index) {
    if (!scene_) return;
    auto& roots = scene_->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    // Clamped after the erase, so size() leaves this object out: with 3 roots, index 5 becomes 2,
    // the last place.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void Destroy(GameObject* object) {
    if (object) Engine::Current().DestroyLater(object);
}
void Destroy(Component* component) {
    if (component) Engine::Current().DestroyLater(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) Engine::Current().DestroyNow(component);
}

}  // namespace engine
