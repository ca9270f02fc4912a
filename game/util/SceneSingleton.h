#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace brimful {

// Base of a controller that belongs to one scene and dies with it: T derives from SceneSingleton<T>.
// The instance is the first T that came alive and is not yet destroyed; it is never made on demand. A T
// that overrides Awake or OnDestroy calls the base's first.
template <class T>
class SceneSingleton : public engine::Component {
public:
    // The instance, or nullptr.
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        if (instance_ && instance_.Get() != this) {
            // The newcomer stays, but is not the instance.
            engine::Log::Error("Only one scene singleton instance can exist.");
            return;
        }
        instance_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

protected:
    SceneSingleton() = default;

private:
    static inline engine::Handle<T> instance_;
};

}  // namespace brimful
