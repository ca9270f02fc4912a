#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A time line of tweens and callbacks placed at absolute times. The sequence drives its tweens itself
// (they leave the TweenSystem when placed). Moving forward it plays everything in time order, so a jump
// to the end (Complete) runs every callback and every nested completion in the order of their times.
// Contents can be added only until the sequence starts playing. The sequence's own time is linear; its
// ease is not used.
class Sequence : public Tween {
public:
    Sequence() : Tween(0.0) { ease_ = Ease::Linear; }

    // Places a tween at the end of the sequence.
    bool Append(const std::shared_ptr<Tween>& tween);
    // Places a tween at the start time of the last tween, callback or interval placed.
    bool Join(const std::shared_ptr<Tween>& tween);
    // Places a tween at an absolute time.
    bool Insert(double time, const std::shared_ptr<Tween>& tween);
    // Lengthens the sequence by an empty stretch.
    bool AppendInterval(double seconds);
    // Moves everything placed so far later by an empty stretch at the start.
    bool PrependInterval(double seconds);
    // Runs a callback at the end of what is placed so far.
    bool AppendCallback(Callback fn);
    // Runs a callback at an absolute time.
    bool InsertCallback(double time, Callback fn);

    // Number of tweens placed (callbacks not counted).
    int TweenCount() const { return static_cast<int>(children_.size()); }

protected:
    void Render(double from, double to, bool fire, bool inclusiveFrom) override;
    void RewindCycle() override;
    void OnKilled() override;

private:
    struct Child {
        std::shared_ptr<Tween> tween;
        double start;
    };
    struct TimedCallback {
        double time;
        Callback fn;
    };

    bool CanEdit(const char* what) const;
    bool Place(double time, const std::shared_ptr<Tween>& tween);
    void Forward(double from, double to, bool inclusiveFrom);
    void JumpTo(double t);

    // Both lists stay sorted by time, equal times in the order placed.
    std::vector<Child> children_;
    std::vector<TimedCallback> callbacks_;
    double lastStart_ = 0.0;
};

}  // namespace engine
