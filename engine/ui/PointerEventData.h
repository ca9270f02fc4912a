#pragma once

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What a pointer handler is told about the pointer: where it is, where the press began, and which
// objects the press and the current hit belong to.
struct PointerEventData {
    // Pointer button (0 is the primary one).
    int button = 0;
    // Position now, in screen pixels (origin bottom-left, y up).
    Vector2 position{};
    // Movement since the previous frame, in screen pixels.
    Vector2 delta{};
    // Where the press began.
    Vector2 pressPosition{};
    // The topmost raycast target under the pointer now (nullptr over nothing).
    Handle<GameObject> pointerCurrentRaycast;
    // The object that took the press (the one that received OnPointerDown).
    Handle<GameObject> pointerPress;
    // The object a release over it would click.
    Handle<GameObject> pointerClick;
    // Whether the release still counts as a click.
    bool eligibleForClick = false;
    // Set by a handler to tell the dispatcher it took the event.
    bool used = false;
};

}  // namespace engine
