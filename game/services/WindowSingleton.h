#pragma once

#include "engine/core/Handle.h"
#include "game/services/Window.h"
#include "game/services/WindowManager.h"

namespace brimful {

// Base of a window that may be open once at a time: T derives from WindowSingleton<T>. A second T that
// comes alive while one is the instance is unloaded through the window manager. A T that overrides Awake
// or OnDestroy calls the base's first. The window manager keeps a template marked with
// WindowSingletonMarker from being loaded twice in the first place.
template <class T>
class WindowSingleton : public Window {
public:
    // The instance, or nullptr.
    static T* Instance() { return instance_.Get(); }

    void Awake() override {
        Window::Awake();
        if (instance_ && instance_.Get() != this) {
            WindowManager::UnloadWindow(this, nullptr);
            return;
        }
        instance_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

protected:
    WindowSingleton() = default;

private:
    static inline engine::Handle<T> instance_;
};

}  // namespace brimful
