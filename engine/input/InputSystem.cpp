#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::Feed(Control& c, bool pressed) {
    // A key repeat or a second "down" from another source of the same pointer changes nothing.
    if (pressed == c.rawHeld) return;
    c.rawHeld = pressed;
    c.pending.push_back(pressed);
}

void InputSystem::LatchControl(Control& c) {
    c.down = false;
    c.up = false;
    while (!c.pending.empty()) {
        bool pressed = c.pending.front();
        if (pressed) {
            if (c.held) {
                c.pending.pop_front();
                continue;
            }
            c.down = true;
            c.held = true;
        } else {
            if (!c.held) {
                c.pending.pop_front();
                continue;
            }
            // Pressed this very frame: keep the release for the next frame.
            if (c.down) break;
            c.up = true;
            c.held = false;
        }
        c.pending.pop_front();
    }
}

void InputSystem::Latch() {
    for (auto& b : buttons_)
        LatchControl(b);
    for (auto& k : keys_)
        LatchControl(k);
    latchedPosition_ = position_;
}

void InputSystem::FeedButton(int button, bool pressed, Vector2 position) {
    position_ = position;
    if (ValidButton(button)) Feed(buttons_[button], pressed);
}

void InputSystem::FeedKey(KeyCode key, bool pressed) {
    if (ValidKey(key)) Feed(keys_[Index(key)], pressed);
}

void InputSystem::FeedReleaseAll() {
    for (auto& b : buttons_)
        Feed(b, false);
    for (auto& k : keys_)
        Feed(k, false);
}

}  // namespace engine
