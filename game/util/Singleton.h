#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeNames.h"

namespace brimful {

// Base of a service that lives for the whole run and makes itself on first use: T derives from
// Singleton<T> and declares BRIMFUL_COMPONENT(T). Its object survives scene loads. A T that comes alive
// while another is the instance destroys its own object. A T that overrides Awake calls
// Singleton<T>::Awake() first.
template <class T>
class Singleton : public engine::Component {
public:
    // The instance, made on demand: a copy of the template "Singletons/" + T's qualified type name; else
    // a T found in the loaded scenes; else a new object named after T's class with a T added.
    static T* Instance() {
        if (!instance_) {
            if (engine::Prefab prefab = engine::Resources::Load(TemplatePath())) {
                // The copy's T wakes inside Instantiate and claims the instance itself.
                if (engine::GameObject* copy = engine::Instantiate(prefab))
                    if (T* t = copy->GetComponentInChildren<T>(true); t && !instance_) Adopt(t);
            }
        }
        if (!instance_)
            if (T* found = engine::Engine::Current().FindObjectOfType<T>()) Adopt(found);
        if (!instance_) {
            engine::GameObject* go = engine::GameObject::Create(std::string(ClassName()));
            T* t = go->AddComponent<T>();
            if (!instance_) Adopt(t);
        }
        return instance_.Get();
    }
    // The instance when one lives (or a T found in the loaded scenes), never made: for callers that must
    // not bring a controller to life, such as a level played without the application around it.
    static T* Existing() {
        if (!instance_)
            if (T* found = engine::Engine::Current().FindObjectOfType<T>()) Adopt(found);
        return instance_.Get();
    }

    // "Singletons/" + the qualified type name of T.
    static std::string TemplatePath() {
        return "Singletons/" + engine::TypeNames::Qualify(T::StaticTypeName());
    }

    void Awake() override {
        if (instance_ && instance_.Get() != this) {
            engine::Destroy(gameObject());
            return;
        }
        Adopt(static_cast<T*>(this));
    }

protected:
    Singleton() = default;

private:
    // T's class name.
    static std::string_view ClassName() { return T::StaticTypeName(); }
    static void Adopt(T* t) {
        instance_ = t;
        engine::Engine::Current().DontDestroyOnLoad(t->gameObject());
    }

    // Never cleared on purpose; the handle reads as none only once the object is gone (the end of a run,
    // or of a test's engine).
    static inline engine::Handle<T> instance_;
};

}  // namespace brimful
