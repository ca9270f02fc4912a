#pragma once

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweener.h"

namespace engine {

// A jump: the value travels from its start to the end (by the ease) while hopping `jumps` times, each hop
// a parabola `power` high on y (negative power hops down). It lands exactly on the end. T is Vector2 or
// Vector3.
template <class T>
class JumpTween : public Tweener<T> {
public:
    JumpTween(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T end, float power,
              int jumps, double duration)
        : Tweener<T>(std::move(getter), std::move(setter), end, duration),
          power_(power),
          jumps_(std::max(1, jumps)) {}

protected:
    bool AcceptsFrom() const override { return false; }

    T ValueAt(float eased, float raw) const override {
        if (raw >= 1.0f) return this->end_;
        T v = TweenValue<T>::Lerp(this->start_, this->end_, eased);
        // The hops keep an even pace whatever the ease, so that each one is a clean arc.
        float f = std::max(0.0f, raw) * static_cast<float>(jumps_);
        float phase = f - std::floor(f);
        v.y += power_ * 4.0f * phase * (1.0f - phase);
        return v;
    }

private:
    float power_;
    int jumps_;
};

}  // namespace engine
