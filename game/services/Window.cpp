/*
 * Gathers a window's canvases on waking and hands them drawing orders from a given base,
 * remembering the result for the window manager's stacking.
 */
#include "game/services/Window.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace brimful {

void Window::Awake() {
    if (!allCanvas.empty()) return;
    for (engine::Canvas* c : gameObject()->GetComponentsInChildren<engine::Canvas>(true))
        allCanvas.emplace_back(c);
}

int Window::SetSortingOrder(int sortOrder) {
    int next = sortOrder;
    for (auto& handle : allCanvas) {
        engine::Canvas* canvas = handle.Get();
        // A canvas destroyed in the meantime is skipped. A nested canvas that does not override
        // sorting keeps its order and leaves next alone.
        if (!canvas) continue;
        if (canvas->IsRootCanvas()) {
            canvas->SetSortingOrder(sortOrder);
            next = sortOrder + 1;
        } else if (canvas->OverrideSorting()) {
            int order = sortOrder + canvas->SortingOrder();
            canvas->SetSortingOrder(order);
            if (next < order) next = order + 1;
        }
    }
    highestSortOrder_ = next;
    return next;
}

}  // namespace brimful
