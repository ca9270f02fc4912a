/*
 * Forwards each static query and feed to the InputSystem of the current engine, which is looked up
 * again on every call, so no input state is kept here. Button, key and position feeds reach the
 * queries only after the next latch.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// The current engine's input state, made on first use; none without an engine.
InputSystem* State() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->System<InputSystem>() : nullptr;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    auto* s = State();
    return s && s->ButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    auto* s = State();
    return s && s->ButtonHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = State();
    return s && s->ButtonUp(button);
}
Vector2 Input::MousePosition() {
    auto* s = State();
    return s ? s->Position() : Vector2{};
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = State();
    return s && s->KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    auto* s = State();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = State();
    return s && s->KeyUp(key);
}
int Input::TouchCount() {
    // Follows the latched hold: a tap pressed and released between two frames counts as 1 for one
    // frame, then 0.
    return GetMouseButton(0) ? 1 : 0;
}
bool Input::MultiTouchEnabled() {
    auto* s = State();
    // A plain flag outside the latch, so a change shows at once.
    return s && s->multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    if (auto* s = State()) s->multiTouch = enabled;
}

void Input::FeedMouseButton(int button, bool pressed, Vector2 position) {
    // The position is taken even when the button number is out of range.
    if (auto* s = State()) s->FeedButton(button, pressed, position);
}
void Input::FeedMousePosition(Vector2 position) {
    if (auto* s = State()) s->FeedPosition(position);
}
void Input::FeedKey(KeyCode key, bool pressed) {
    if (auto* s = State()) s->FeedKey(key, pressed);
}
void Input::FeedReleaseAll() {
    if (auto* s = State()) s->FeedReleaseAll();
}

}  // namespace engine
