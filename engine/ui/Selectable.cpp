/*
 * Tracks whether a control is pressed and keeps its target graphic's tint in step. Pointer events
 * and setters change the state and then call RefreshTint, which picks the colour; LateUpdate
 * repeats this to catch changes in the canvas groups above.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    // A target chosen before Awake is kept.
    if (!target_) target_ = gameObject()->GetComponent<Graphic>();
    RefreshTint();
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The graphic being let go returns to white; otherwise it would keep the last state's tint,
    // since nothing here updates it any more.
    if (Graphic* old = target_.Get(); old && old != g) old->SetStateTint(Color::White());
    target_ = g;
    RefreshTint();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    // Drops the press so that switching the control back on does not show it as pressed.
    if (!v) pressedNow_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Evaluate(gameObject()).interactable;
}

void Selectable::SetColors(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != 0 || !IsInteractable()) return;
    pressedNow_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Interactability is not checked here, so a release clears the press even if the control was
    // switched off meanwhile.
    if (eventData.button != 0) return;
    pressedNow_ = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    pressedNow_ = false;
    if (Graphic* g = TargetGraphic()) g->SetStateTint(Color::White());
}

void Selectable::LateUpdate() {
    // Canvas groups above can change at any time; the look follows them once a frame, before drawing.
    if (pressedNow_ && !IsInteractable()) pressedNow_ = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // The look follows the switches only; whether the object is active does not matter for drawing.
    if (!interactable_ || !CanvasGroup::Evaluate(gameObject()).interactable)
        g->SetStateTint(disabled_);
    else
        g->SetStateTint(pressedNow_ ? pressed_ : normal_);
}

}  // namespace engine
