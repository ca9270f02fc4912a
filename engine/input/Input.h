#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// The pointer and keyboard as the game reads them: one pointer made from the mouse and the first touch
// (multi-touch is off), and a few keys. Every query answers for the current frame: the state is latched
// once per frame by the InputSystem at the start of the frame, so "down this frame" is true for exactly
// one frame, even when a press and its release arrive between the same two frames (the release is then
// reported on the next frame).
//
// The platform host (or a test) feeds raw events through the Feed functions; with no engine alive the
// queries answer "nothing pressed" and feeds are dropped.
class Input {
public:
    // Pointer buttons: 0 is the primary button (left mouse button or a touch), 1 the right, 2 the middle.
    static constexpr int kButtonCount = 3;

    // Whether the button went down this frame.
    static bool GetMouseButtonDown(int button);
    // Whether the button is held this frame (true on the frame of the press as well).
    static bool GetMouseButton(int button);
    // Whether the button went up this frame.
    static bool GetMouseButtonUp(int button);
    // The pointer position in screen pixels of the game picture (origin bottom-left, y up; see Screen).
    static Vector2 MousePosition();

    // Whether the key went down this frame.
    static bool GetKeyDown(KeyCode key);
    // Whether the key is held this frame.
    static bool GetKey(KeyCode key);
    // Whether the key went up this frame.
    static bool GetKeyUp(KeyCode key);

    // Number of pointers down this frame: 1 while the primary button is held (mouse or touch), else 0.
    static int TouchCount();
    // Multi-touch is always off; the switch only records what the game asked for.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // --- feeds (the platform host and tests) ---
    // A pointer button went down or up at the given position (game-picture pixels).
    static void FeedMouseButton(int button, bool pressed, Vector2 position);
    // The pointer moved (game-picture pixels).
    static void FeedMousePosition(Vector2 position);
    // A key went down or up. Repeats of a held key are ignored.
    static void FeedKey(KeyCode key, bool pressed);
    // Releases everything held (focus lost): the releases are reported on the next frame.
    static void FeedReleaseAll();
};

}  // namespace engine
