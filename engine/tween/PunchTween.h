#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/Tweener.h"

namespace engine {

// A punch: the value springs out by `punch` and swings back and forth around its start with falling
// strength, ending exactly on the start value. vibrato is the number of swings per second (at least
// two moves in all: out and back); elasticity (0..1) is how far each swing goes past the start on the
// way back, as a share of the outward one.
template <class T>
class PunchTween : public Tweener<T> {
public:
    PunchTween(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T punch,
               double duration, int vibrato, float elasticity)
        : Tweener<T>(std::move(getter), std::move(setter), T{}, duration),
          punch_(punch),
          vibrato_(std::max(0, vibrato)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    bool AcceptsFrom() const override { return false; }
    float TravelDistance() const override { return 2.0f * TweenValue<T>::Distance(T{}, punch_); }

    bool StartupShape() override {
        this->end_ = this->start_;
        int moves = std::max(2, static_cast<int>(std::round(vibrato_ * this->duration_)));
        offsets_.assign(static_cast<size_t>(moves) + 1, T{});
        // offsets_[0] is the start; each later keyframe swings the other way with falling strength, and
        // the last one is the start again.
        for (int i = 1; i < moves; ++i) {
            float strength = static_cast<float>(moves - i + 1) / static_cast<float>(moves);
            float sign = (i % 2 == 1) ? 1.0f : -elasticity_;
            offsets_[static_cast<size_t>(i)] = punch_ * (strength * sign);
        }
        return true;
    }

    T ValueAt(float eased, float raw) const override {
        if (raw >= 1.0f || eased >= 1.0f) return this->start_;
        return TweenValue<T>::Add(this->start_, SampleKeyframes(offsets_, eased));
    }

private:
    T punch_;
    int vibrato_;
    float elasticity_;
    std::vector<T> offsets_;
};

}  // namespace engine
