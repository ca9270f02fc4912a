#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerState.h"

namespace engine {

class GameObject;
class Graphic;

// Sends the pointer's press, release, click and drag to the topmost raycast target under it. "Topmost"
// follows the drawing order: the canvas drawn last (highest sorting order) first, and within a canvas the
// object drawn last (later in the hierarchy: later siblings and children over their parents). A press
// goes to the first object from the hit upwards with a press handler; the release goes to that same
// object wherever the pointer is; a click follows when the release is over the object that took the press.
//
// The UI system runs it at the start of every frame, after the input system has latched the pointer, so
// listeners of a click run before any component's Update of that frame.
class EventSystem {
public:
    // The current engine's event system (made with the UI system on first use).
    static EventSystem& Current();
    // Whether the pointer is over a raycast target of any canvas now (used to keep presses on the
    // interface from reaching the level).
    static bool IsPointerOverGameObject();

    // One hit of a raycast.
    struct Hit {
        Graphic* graphic;
        GameObject* gameObject;
        int sortingOrder;
    };
    // Every raycast target under a screen point, topmost first.
    std::vector<Hit> RaycastAll(Vector2 screenPoint) const;
    // The topmost raycast target's object under a screen point, or nullptr.
    GameObject* RaycastTop(Vector2 screenPoint) const;
    // The same test as IsPointerOverGameObject, for a given point.
    bool IsPointerOver(Vector2 screenPoint) const { return RaycastTop(screenPoint) != nullptr; }

    // Dispatches one frame of pointer state.
    void Process(const PointerState& pointer);
    // The pointer as the input area reports it this frame.
    static PointerState ReadPointer();

    // The object holding the current press, or nullptr.
    GameObject* PressedObject() const { return data_.pointerPress.Get(); }
    // The object under the pointer at the last dispatch, or nullptr.
    GameObject* HoveredObject() const { return data_.pointerCurrentRaycast.Get(); }

private:
    PointerEventData data_;
    Handle<GameObject> dragTarget_;
    bool pressing_ = false;
    bool hasLast_ = false;
    Vector2 last_{};
};

}  // namespace engine
