#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Declares a component's type name, its class name; files and templates refer to it by its qualified
// name (TypeNames). Put it in the public section of every concrete component.
#define BRIMFUL_COMPONENT(Type)                          \
    static constexpr std::string_view StaticTypeName() { \
        return #Type;                                    \
    }                                                    \
    std::string_view TypeName() const override {         \
        return StaticTypeName();                         \
    }

// Base of every behaviour attached to a game object. The engine calls the hooks in this order: Awake
// (once, when the object is first active), OnEnable, Start (once, before the first FixedUpdate or
// Update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy. Updates run only while the component
// is enabled and its object is active in the hierarchy.
class Component : public Object {
public:
    // The class name of the component's type.
    static constexpr std::string_view StaticTypeName() { return "Component"; }
    virtual std::string_view TypeName() const { return StaticTypeName(); }

    ~Component() override = default;

    // The object this component is attached to.
    GameObject* gameObject() const { return owner_; }
    // That object's transform.
    Transform* transform() const;

    // The component's own switch. Disabling calls OnDisable and stops its updates (its routines go on).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and the object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    // Whether Start has run: the per-frame hooks are called only from then on.
    bool Started() const { return started_; }

    // Starts a routine owned by this component; it runs at once up to its first wait and stops when the
    // object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Shortcuts to the object's lookups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

public:
    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications, delivered after the physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Application notifications: pause (going to the background, and on quit) and focus.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // The per-frame hooks, as bits: the engine calls a hook only on components whose type overrides it.
    // kContacts stands for the four physics notifications: the physics keeps no record of a touch that
    // no component on either side would hear.
    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kContacts = 8, kEveryHook = 15 };
    static constexpr int kHookCount = 3;  // the per-frame ones, the low bits

    // The per-frame hooks T overrides, found from its type: a hook T only inherits from Component has
    // the type of a pointer to Component's member. A hook T hides from us is taken as overridden.
    template <class T>
    static constexpr uint8_t HooksOf() {
        using Base = void (Component::*)();
        uint8_t hooks = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; })
            hooks |= kFixedUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) hooks |= kUpdate;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; })
            hooks |= kLateUpdate;
        using OnCollision = void (Component::*)(const Collision2D&);
        using OnTrigger = void (Component::*)(Collider2D*);
        if constexpr (
            !requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), OnCollision>; } ||
            !requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), OnCollision>; } ||
            !requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), OnTrigger>; } ||
            !requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), OnTrigger>; })
            hooks |= kContacts;
        return hooks;
    }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable called and no OnDisable since
    bool destroying_ = false;
    int liveIndex_ = -1;                        // slot in the engine's list of live components
    uint8_t hooks_ = kEveryHook;                // the hooks its type overrides (set as it is added)
    int hookIndex_[kHookCount] = {-1, -1, -1};  // slots in the engine's per-hook lists
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Inline: the physics passes ask it of every body each step.
inline Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
}  // namespace engine
