#pragma once

#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// A tween of one value reached through a getter and a setter: every frame it sets the value between
// its start and end by the eased progress. The start value is read when the tween first plays, unless
// From() fixed it when the tween was made. T is float, Vector2, Vector3, Color or Quaternion.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T end, double duration)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          endInput_(end),
          end_(end) {}

    // Turns the tween around: the value now becomes the end, and the end given at creation becomes the
    // start (added to the value now when relative). The start is set at once.
    void From(bool relative) {
        if (!CanTakeFrom()) return;
        T now = getter_();
        start_ = relative ? TweenValue<T>::Add(now, endInput_) : endInput_;
        end_ = now;
        FixStart();
    }
    // Starts from the given value (added to the value now when relative) instead of the value read at
    // the start. The start is set at once.
    void FromValue(T from, bool relative) {
        if (!CanTakeFrom()) return;
        T now = getter_();
        start_ = relative ? TweenValue<T>::Add(now, from) : from;
        end_ = relative_ ? TweenValue<T>::Add(now, endInput_) : endInput_;
        FixStart();
    }

    T StartValue() const { return start_; }
    T EndValue() const { return end_; }

protected:
    // The value at eased progress `eased` (raw progress `raw`, both 0..1).
    virtual T ValueAt(float eased, float /*raw*/) const { return TweenValue<T>::Lerp(start_, end_, eased); }
    // The distance travelled, for speed-based durations.
    virtual float TravelDistance() const { return TweenValue<T>::Distance(start_, end_); }
    // Shaped tweens (punch, shake, path, jump) have no from-values.
    virtual bool AcceptsFrom() const { return true; }

    bool Startup() override {
        if (!getter_ || !setter_) {
            Log::Error("Tween has no getter or setter; it is dropped");
            return false;
        }
        if (!fromFixed_) {
            start_ = getter_();
            end_ = relative_ ? TweenValue<T>::Add(start_, endInput_) : endInput_;
        }
        return StartupShape() && ApplySpeed();
    }
    // Shaped tweens prepare their keyframes here, once the start value is known.
    virtual bool StartupShape() { return true; }

    void Render(double /*from*/, double to, bool /*fire*/, bool /*inclusiveFrom*/) override {
        float raw = duration_ > 0.0 ? static_cast<float>(to / duration_) : 1.0f;
        if (raw > 1.0f) raw = 1.0f;
        if (raw < 0.0f) raw = 0.0f;
        Set(ValueAt(EvaluateEase(ease_, raw, overshoot_), raw));
    }

    void Set(T value) {
        // The object behind the setter may have died since the last frame (or inside a callback).
        if (LinkDead()) {
            DieQuietly();
            return;
        }
        setter_(value);
    }

    Getter getter_;
    Setter setter_;
    T endInput_;
    T start_{};
    T end_;
    bool fromFixed_ = false;

private:
    bool CanTakeFrom() {
        if (!AcceptsFrom()) {
            Log::Error("This kind of tween has no from-value; From ignored");
            return false;
        }
        if (started_) {
            Log::Error("From must be set before the tween starts; From ignored");
            return false;
        }
        if (!getter_ || !setter_ || LinkDead()) return false;
        return true;
    }
    void FixStart() {
        fromFixed_ = true;
        Set(start_);
    }
    bool ApplySpeed() {
        if (!speedBased_ || IsNested()) return true;
        // The duration given at creation was a speed.
        double speed = duration_;
        if (!(speed > 0.0)) {
            Log::Error("Speed-based tween needs a speed above 0; it ends at once");
            duration_ = 0.0;
            return true;
        }
        duration_ = TravelDistance() / speed;
        return true;
    }
};

}  // namespace engine
