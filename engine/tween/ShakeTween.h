#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Tweener.h"

namespace engine {

// A shake: the value jumps to random offsets around its start, at most `strength` on each axis and
// weaker towards the end, and ends exactly on the start value. vibrato is the number of jumps per second.
// Offsets come from the engine's one random source, so seeded runs repeat. T is float, Vector2 or Vector3
// (the shake stays in the plane of play).
template <class T>
class ShakeTween : public Tweener<T> {
public:
    ShakeTween(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T strength,
               double duration, int vibrato)
        : Tweener<T>(std::move(getter), std::move(setter), T{}, duration),
          strength_(strength),
          vibrato_(std::max(0, vibrato)) {}

protected:
    bool AcceptsFrom() const override { return false; }

    bool StartupShape() override {
        this->end_ = this->start_;
        int moves = std::max(2, static_cast<int>(std::round(vibrato_ * this->duration_)));
        offsets_.assign(static_cast<size_t>(moves) + 1, T{});
        for (int i = 1; i < moves; ++i) {
            float strength = static_cast<float>(moves - i + 1) / static_cast<float>(moves);
            offsets_[static_cast<size_t>(i)] = TweenValue<T>::Mul(strength_, RandomDirection()) * strength;
        }
        return true;
    }

    T ValueAt(float /*eased*/, float raw) const override {
        // The shake keeps an even pace: the ease would only bunch the jumps together.
        if (raw >= 1.0f) return this->start_;
        return TweenValue<T>::Add(this->start_, SampleKeyframes(offsets_, raw));
    }

private:
    static T RandomDirection() {
        Vector2 d = Random::InsideUnitCircle().Normalized();
        if (d.SqrMagnitude() == 0.0f) d = Vector2{1.0f, 0.0f};
        if constexpr (std::is_same_v<T, float>) {
            return d.x >= 0.0f ? 1.0f : -1.0f;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return d;
        } else {
            return Vector3{d.x, d.y, 0.0f};
        }
    }

    T strength_;
    int vibrato_;
    std::vector<T> offsets_;
};

}  // namespace engine
