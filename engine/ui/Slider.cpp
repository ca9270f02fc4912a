/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Value
 * and limit changes end in Set, which clamps, updates the visuals and then notifies. Pointer input
 * is turned into a fraction of the track and takes the same route through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // std::clamp requires ordered limits, so a range with the maximum below the minimum yields the
    // minimum instead.
    v = max_ >= min_ ? std::clamp(v, min_, max_) : min_;
    if (whole_) v = std::round(v);
    return v;
}

float Slider::NormalizedValue() const {
    // Covers an empty or inverted range, which would otherwise divide by zero or a negative
    // length.
    if (!(max_ > min_)) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp unchanged, and as it differs from everything it would also
    // set off the change event on each call.
    if (std::isnan(v)) {
        Log::Error("Slider value is not a number");
        return;
    }
    float old = value_;
    value_ = ClampValue(v);
    UpdateVisuals();
    // Compares after clamping, so pushing against a limit stays silent. The visuals are already
    // updated when listeners run.
    if (notify && value_ != old) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) {
        Log::Error("Slider value is not a number");
        return;
    }
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) {
        Log::Error("Slider minimum is not a number");
        return;
    }
    min_ = v;
    // Reapplies the current value under the new limit: with value 2 and maximum 10, a minimum of 5
    // moves it to 5 and notifies. Even an unchanged value needs this, because its fraction of the
    // range has shifted.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) {
        Log::Error("Slider maximum is not a number");
        return;
    }
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    // Switching this on rounds the current value at once and notifies if it changed; switching it
    // off does not bring the fraction back.
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    if (RectTransform* fill = fill_.Get()) {
        Image* image = fill->gameObject()->GetComponent<Image>();
        if (image && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(n);
            // A filled image covers the whole area and shows the value through its fill amount, so
            // its anchors do not follow the value.
            fill->SetAnchors({0, 0}, {1, 1});
        } else {
            Vector2 lo{0, 0}, hi{1, 1};
            float& l = vertical ? lo.y : lo.x;
            float& h = vertical ? hi.y : hi.x;
            // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
            if (reversed)
                l = 1.0f - n;
            else
                h = n;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handle_.Get()) {
        // Both anchors meet at the value along the slider's axis, so the handle's length there
        // comes from its own sizeDelta, while it stretches with the track across.
        float at = reversed ? 1.0f - n : n;
        Vector2 lo{0, 0}, hi{1, 1};
        if (vertical)
            lo.y = hi.y = at;
        else
            lo.x = hi.x = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The track is the fill's parent (the fill area), or the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* fill = fill_.Get()) track = fill->ParentRect();
    if (!track && handle_) track = handle_->ParentRect();
    if (!track) track = RectTransform::Of(gameObject());
    Rect r = track->GetRect();
    Vector2 p = track->ScreenPointToLocal(screenPoint);
    bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0.0f) return;
    // Local points are measured from the pivot, so the rectangle's start is subtracted: on a
    // centred track 200 wide, x = -50 gives (-50 + 100) / 200 = 0.25, or 0.75 when reversed.
    float n = vertical ? (p.y - r.y) / len : (p.x - r.x) / len;
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base handler returns nothing about whether it accepted the press, so the same conditions
    // are tested again before the value jumps to the pointer.
    if (eventData.button == 0 && IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == 0 && IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace engine
