#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace brimful {

// Base of every user-interface window that the window manager loads by name from "UI/Window/" and
// unloads. A window shows itself whenever it is enabled. Drawing orders of the window's canvases are not
// handled yet.
class Window : public engine::Component {
public:
    BRIMFUL_COMPONENT(Window)

    // Set by the window manager when the window is loaded; -1 for a window it never loaded.
    int Id() const { return id_; }
    void Initialize(int id) { id_ = id; }

    // Shows the window, then runs callback when given. The base shows nothing and runs it at once.
    virtual void Show(std::function<void()> callback) {
        if (callback) callback();
    }
    // Hides the window, then runs callback when given. The base hides nothing and runs it at once.
    virtual void Hide(std::function<void()> callback) {
        if (callback) callback();
    }

    void OnEnable() override { Show(nullptr); }

private:
    int id_ = -1;
};

}  // namespace brimful
