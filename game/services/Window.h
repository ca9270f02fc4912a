#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"

namespace brimful {

// Base of every user-interface window that the window manager loads by name from "UI/Window/" and
// unloads. A window shows itself whenever it is enabled. The manager stacks windows by giving each one a
// block of drawing orders above the one before.
class Window : public engine::Component {
public:
    BRIMFUL_COMPONENT(Window)

    // The window's canvases, in the order their drawing orders are given out. Set up in the template;
    // when the template leaves it empty, every canvas below the window is taken when it wakes.
    std::vector<engine::Handle<engine::Canvas>> allCanvas;

    // Set by the window manager when the window is loaded; -1 for a window it never loaded.
    int Id() const { return id_; }
    void Initialize(int id) { id_ = id; }

    // Places the window's canvases from sortOrder up: a root canvas is drawn at sortOrder; a nested canvas
    // that overrides sorting at sortOrder + its current order (its template order is an offset). Returns
    // the next free drawing order above the window, which HighestSortOrder keeps.
    int SetSortingOrder(int sortOrder);
    // The next free drawing order above this window.
    int HighestSortOrder() const { return highestSortOrder_; }

    // Shows the window, then runs callback when given. The base shows nothing and runs nothing.
    virtual void Show(std::function<void()> callback) { (void)callback; }
    // Hides the window, then runs callback when given. The base hides nothing and runs nothing.
    virtual void Hide(std::function<void()> callback) { (void)callback; }

    // Takes the window's canvases when the template gave none.
    void Awake() override;
    // Shows the window whenever it is enabled.
    void OnEnable() override { Show(nullptr); }

private:
    int id_ = -1;
    int highestSortOrder_ = 0;
};

}  // namespace brimful
