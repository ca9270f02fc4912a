#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// A screen-overlay surface that draws the user-interface objects below it, above the game's cameras. A
// root canvas covers the whole screen; canvases are drawn from the lowest sorting order to the highest.
// A canvas inside another one draws with its parent unless it overrides sorting, in which case it is
// drawn (and hit by the pointer) at its own sorting order. The component's enabled flag shows and hides
// everything below it: a screen is open exactly while its canvas is enabled.
class Canvas : public Component {
public:
    BRIMFUL_COMPONENT(Canvas)

    // The stored drawing order (for a nested canvas that does not override sorting it is not used).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // No canvas above it.
    bool IsRootCanvas() const;
    // The topmost canvas above (or this one).
    Canvas* RootCanvas() const;
    // The canvas above this one, or nullptr.
    Canvas* ParentCanvas() const;
    // Draws and is hit at its own order: a root canvas or one that overrides sorting.
    bool IsSortingUnit() const { return IsRootCanvas() || overrideSorting_; }
    // The order it is drawn at: its own when it is a sorting unit, else its parent's.
    int EffectiveSortingOrder() const;
    // Enabled, its object active, and every canvas above enabled too.
    bool IsVisible() const;

    // Screen pixels per canvas unit: from the root canvas's CanvasScaler, 1 without one.
    float ScaleFactor() const;
    // The canvas's rectangle.
    RectTransform* GetRectTransform() const;

    // Places a root canvas's rectangle over the screen at the current scale; nested canvases are left to
    // their own rectangles. Called by the UI system every frame and when the canvas comes on.
    void UpdateRootPlacement();

    // The canvas nearest above an object (the object's own included), or nullptr. Canvases being
    // destroyed do not count.
    static Canvas* Of(const GameObject* object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sequence number of the last time it came on; breaks ties between equal sorting orders.
    long long EnableSerial() const { return enableSerial_; }

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    long long enableSerial_ = 0;
};

}  // namespace engine
