#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A bar showing a value between a minimum and a maximum: the fill rectangle spans the value's share of
// its parent (or, when the fill carries a filled Image, the image's fill amount shows it), and an
// optional handle sits at that share. The pointer can set the value by pressing and dragging along it
// while it is interactable.
class Slider : public Selectable, public IDragHandler {
public:
    BRIMFUL_COMPONENT(Slider)

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    bool WholeNumbers() const { return whole_; }
    // The value's share of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    Direction GetDirection() const { return direction_; }

    // Each setter keeps the value inside the range (and whole when asked) and tells the listeners when
    // the value changed. Values that are not numbers are refused with an error line.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetValue(float v);
    void SetNormalizedValue(float n);
    // Sets the value without telling the listeners.
    void SetValueWithoutNotify(float v);
    void SetDirection(Direction d);

    RectTransform* FillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    // Listeners of a change of value; they get the new value.
    UIEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Awake() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    UIEvent<float> onValueChanged_;
};

}  // namespace engine
