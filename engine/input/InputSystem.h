#pragma once

#include <array>
#include <deque>

#include "engine/core/EngineSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// Holds the pointer and key state of one engine and latches it at the start of every frame. Raw events
// queue up between frames; the latch applies them in order, but never lets one control both go down and
// come up within one frame: a release that follows a press of the same frame waits for the next frame,
// so every press is seen by a whole frame of Update calls before its release.
class InputSystem : public EngineSystem {
public:
    static constexpr int kButtonCount = 3;
    static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

    void FrameBegin() override { Latch(); }
    // First of the systems: everything else in the frame reads the latched state.
    int Order() const override { return -1000; }

    // Applies the queued events to this frame's state.
    void Latch();

    // Feeds (see Input).
    void FeedButton(int button, bool pressed, Vector2 position);
    void FeedPosition(Vector2 position) { position_ = position; }
    void FeedKey(KeyCode key, bool pressed);
    void FeedReleaseAll();

    // This frame's state.
    bool ButtonDown(int button) const { return ValidButton(button) && buttons_[button].down; }
    bool ButtonHeld(int button) const { return ValidButton(button) && buttons_[button].held; }
    bool ButtonUp(int button) const { return ValidButton(button) && buttons_[button].up; }
    bool KeyDown(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].down; }
    bool KeyHeld(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].held; }
    bool KeyUp(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].up; }
    Vector2 Position() const { return latchedPosition_; }

    bool multiTouch = false;

private:
    // One button or key: the latched flags and the events not applied yet.
    struct Control {
        bool down = false;
        bool held = false;
        bool up = false;
        bool rawHeld = false;  // state after every fed event, to drop repeats
        std::deque<bool> pending;
    };
    static void Feed(Control& c, bool pressed);
    static void LatchControl(Control& c);
    static bool ValidButton(int b) { return b >= 0 && b < kButtonCount; }
    static bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
    static int Index(KeyCode k) { return static_cast<int>(k); }

    std::array<Control, kButtonCount> buttons_;
    std::array<Control, kKeyCount> keys_;
    Vector2 position_;
    Vector2 latchedPosition_;
};

}  // namespace engine
