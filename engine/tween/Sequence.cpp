#include "engine/tween/Sequence.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

bool BadTime(double t, const char* what) {
    if (t >= 0.0) return false;  // NaN fails this too
    std::ostringstream text;
    text << "Sequence " << what << " must be a number of at least 0, not " << t << "; ignored";
    Log::Error(text.str());
    return true;
}
}  // namespace

bool Sequence::CanEdit(const char* what) const {
    if (IsActive() && !started_) return true;
    Log::Error(std::string("Sequence ") + what + " refused: the sequence has already started or was killed");
    return false;
}

bool Sequence::Place(double time, const std::shared_ptr<Tween>& tween) {
    if (!CanEdit("insert")) return false;
    if (!tween || !tween->IsActive()) {
        Log::Error("Sequence insert refused: the tween is none or was killed");
        return false;
    }
    if (tween.get() == this || tween->parent_) {
        Log::Error("Sequence insert refused: the tween is already inside a sequence");
        return false;
    }
    if (tween->started_) {
        Log::Error("Sequence insert refused: the tween has already started playing");
        return false;
    }
    if (tween->loops_ < 0) {
        Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
        tween->loops_ = 1;
    }
    if (tween->speedBased_) Log::Warning("Speed-based timing is ignored inside a sequence");
    // From now on this sequence drives it, not the system.
    if (auto* system = TweenSystem::Find()) system->Detach(tween.get());
    tween->parent_ = this;
    auto at = std::upper_bound(children_.begin(), children_.end(), time,
                               [](double t, const Child& c) { return t < c.start; });
    children_.insert(at, Child{tween, time});
    lastStart_ = time;
    duration_ = std::max(duration_, time + tween->FullDuration());
    return true;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    return Place(duration_, tween);
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    return Place(lastStart_, tween);
}

bool Sequence::Insert(double time, const std::shared_ptr<Tween>& tween) {
    if (BadTime(time, "insert time")) return false;
    return Place(time, tween);
}

bool Sequence::AppendInterval(double seconds) {
    if (BadTime(seconds, "interval") || !CanEdit("interval")) return false;
    lastStart_ = duration_;
    duration_ += seconds;
    return true;
}

bool Sequence::PrependInterval(double seconds) {
    if (BadTime(seconds, "interval") || !CanEdit("interval")) return false;
    for (auto& c : children_)
        c.start += seconds;
    for (auto& cb : callbacks_)
        cb.time += seconds;
    lastStart_ = 0.0;
    duration_ += seconds;
    return true;
}

bool Sequence::AppendCallback(Callback fn) {
    return InsertCallback(duration_, std::move(fn));
}

bool Sequence::InsertCallback(double time, Callback fn) {
    if (BadTime(time, "callback time") || !CanEdit("callback")) return false;
    auto at = std::upper_bound(callbacks_.begin(), callbacks_.end(), time,
                               [](double t, const TimedCallback& c) { return t < c.time; });
    callbacks_.insert(at, TimedCallback{time, std::move(fn)});
    lastStart_ = time;
    duration_ = std::max(duration_, time);
    return true;
}

void Sequence::Render(double from, double to, bool fire, bool inclusiveFrom) {
    if (fire && to >= from) {
        Forward(from, to, inclusiveFrom);
    } else {
        JumpTo(to);
    }
}

void Sequence::Forward(double from, double to, bool inclusiveFrom) {
    // Cut the stretch at every callback time and every start and end of a nested tween, so that
    // callbacks and nested starts and completions happen in the order of their times even when a
    // whole sequence is crossed in one step.
    std::vector<double> cuts;
    for (auto& cb : callbacks_)
        if (cb.time > from + kEps && cb.time < to - kEps) cuts.push_back(cb.time);
    for (auto& c : children_) {
        double end = c.start + c.tween->FullDuration();
        if (c.start > from + kEps && c.start < to - kEps) cuts.push_back(c.start);
        if (end > from + kEps && end < to - kEps) cuts.push_back(end);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(to);

    // Keep the contents alive while callbacks run: a callback may kill this sequence.
    auto children = children_;
    double a = from;
    // At any one time t the order is: tweens ending at t complete, then the callbacks placed at t run,
    // then tweens starting at t start (so a callback at t can set up what a tween starting at t reads).
    // Within a stretch callbacks lie only at its ends: at a on the first stretch of a play that includes
    // its start, and at b.
    auto runCallbacks = [&](auto&& at) {
        for (auto& cb : callbacks_) {
            if (!at(cb.time)) continue;
            if (cb.fn) {
                Callback fn = cb.fn;  // a copy: the callback may kill the sequence
                fn();
            }
            if (!IsActive()) return false;
        }
        return true;
    };
    auto drive = [&](auto&& which, double b) {
        for (auto& c : children) {
            Tween& t = *c.tween;
            if (!t.IsActive() || !which(c.start)) continue;
            double end = c.start + t.FullDuration();
            if (t.complete_ && end < a - kEps) continue;
            t.DriveTo(b - c.start, true);
            if (!IsActive()) return false;
        }
        return true;
    };
    for (size_t k = 0; k < cuts.size(); ++k) {
        double b = cuts[k];
        if (k > 0 && b <= a + kEps && b < to) continue;
        bool first = k == 0;
        bool last = k + 1 == cuts.size();
        if (first && inclusiveFrom) {
            // Time a itself first: its callbacks, then the tweens beginning there are started (those
            // without length also end there, before anything later happens).
            auto atA = [&](double t) { return t >= a - kEps && t <= a + kEps; };
            if (!runCallbacks(atA) || !drive(atA, a)) return;
        }
        // Tweens begun before b; the ones beginning at b wait for the callbacks at b (and for the next
        // stretch, unless this is the last).
        if (!drive([&](double start) { return start < b - kEps; }, b)) return;
        if (!runCallbacks([&](double t) { return t > a + kEps && t <= b + kEps; })) return;
        if (last && !drive([&](double start) { return start >= b - kEps && start <= b + kEps; }, b)) return;
        a = b;
    }
}

void Sequence::JumpTo(double t) {
    // Tweens not reached yet go back to their start, latest first so that earlier ones win where two
    // drive the same value; then the reached ones are shown at t in time order.
    auto children = children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (it->start > t + kEps && it->tween->started_) it->tween->DriveTo(t - it->start, false);
    for (auto& c : children) {
        if (c.start > t + kEps) break;
        c.tween->DriveTo(t - c.start, false);
        if (!IsActive()) return;
    }
}

void Sequence::RewindCycle() {
    auto children = children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (it->tween->started_) it->tween->DriveTo(-1.0, false);
        if (!IsActive()) return;
    }
}

void Sequence::OnKilled() {
    // Nested tweens die with their sequence, without callbacks of their own.
    auto children = std::move(children_);
    children_.clear();
    for (auto& c : children)
        c.tween->MarkKilled(false);
}

}  // namespace engine
