#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

// Base of the controls the pointer works (buttons, sliders): an interactable switch, a target graphic
// tinted by the control's state (normal, pressed, disabled), and the pressed state itself.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    BRIMFUL_COMPONENT(Selectable)

    // The control's own switch (a canvas group above may still turn it off).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Switched on, active and enabled, and allowed by every canvas group above.
    bool IsInteractable() const;

    // The graphic tinted by the state; the first graphic on the object when not set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    Color NormalColor() const { return normal_; }
    Color PressedColor() const { return pressed_; }
    Color DisabledColor() const { return disabled_; }
    void SetColors(Color normal, Color pressed, Color disabled);

    // Held down after a press on it and not released yet.
    bool IsPressed() const { return pressedNow_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Puts the state's tint on the target graphic.
    void RefreshTint();

private:
    bool interactable_ = true;
    Handle<Graphic> target_;
    Color normal_ = Color::White();
    Color pressed_ = Color::FromBytes(200, 200, 200);
    Color disabled_ = Color::FromBytes(200, 200, 200, 128);
    bool pressedNow_ = false;
};

}  // namespace engine
