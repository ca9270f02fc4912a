/*
 * Runs the clock of one tween: Update uses up the delay and hands the rest to AdvanceTo, which
 * plays forward cycle by cycle through Render, while SeekTo jumps straight to a time without
 * callbacks. A tween with a parent ignores Update and gets its time from DriveTo, which picks
 * between the two. position_, completedLoops_, complete_, cycleBegins_ and renderedOnce_ together
 * say where playback stands and have to stay consistent. Callbacks can kill or restart the tween
 * in mid-call, so killed_ is tested again after they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Tween::Tween(double duration) : duration_(0.0) {
    // Negated so that NaN, for which >= is false, is rejected as well and duration_ stays 0.
    if (!(duration >= 0.0)) {
        LogBadTime("duration", duration);
    } else {
        duration_ = duration;
    }
}

void Tween::LogBadTime(const char* what, double value) const {
    std::ostringstream text;
    text << "Tween " << what << " must be a number of at least 0, not " << value << "; using 0";
    Log::Error(text.str());
}

void Tween::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
}

void Tween::SetDelay(float seconds) {
    if (!(seconds >= 0.0f)) {
        LogBadTime("delay", seconds);
        seconds = 0.0f;
    }
    delay_ = seconds;
}

void Tween::SetLoops(int loops, LoopType type) {
    if (parent_ && loops < 0) {
        Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
        loops = 1;
    }
    // Negative counts are all stored as -1, the one value the rest of the code reads as endless; 0
    // is raised to 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void Tween::SetLink(const Object* object) {
    if (!object) {
        link_.reset();
        linked_ = false;
        return;
    }
    link_ = object->Token();
    // Kept apart from link_ so that LinkDead can tell a tween that was never linked from one whose
    // object is gone.
    linked_ = true;
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? TotalDuration() : duration_);
}

double Tween::TotalDuration() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// Endless loops count as one cycle here, matching the limit in DriveTo, so the length stays
// finite: delay 0.5 and duration 2 give 6.5 with 3 loops and 2.5 with endless ones.
double Tween::FullDuration() const {
    return delay_ + duration_ * std::max(1, loops_);
}

// --- control ---

void Tween::Play() {
    if (killed_) return;
    if (parent_) {
        Log::Warning("A tween inside a sequence is driven by the sequence; Play ignored");
        return;
    }
    playing_ = true;
}

void Tween::Pause() {
    if (killed_) return;
    if (parent_) {
        Log::Warning("A tween inside a sequence is driven by the sequence; Pause ignored");
        return;
    }
    playing_ = false;
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    if (parent_) {
        Log::Warning("A tween inside a sequence is driven by the sequence; Restart ignored");
        return;
    }
    if (LinkDead()) {
        DieQuietly();
        return;
    }
    // Holds the tween until the call returns, even if code run from here drops the last outside
    // pointer to it.
    auto self = shared_from_this();
    // A tween that has not started has shown nothing yet, so there is nothing to rewind.
    if (started_) SeekTo(0.0);
    if (killed_) return;
    position_ = 0.0;
    completedLoops_ = 0;
    complete_ = false;
    renderedOnce_ = false;
    cycleBegins_ = false;
    delayElapsed_ = includeDelay ? 0.0 : delay_;
    playing_ = true;
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (parent_) {
        Log::Warning("A tween inside a sequence is driven by the sequence; Complete ignored");
        return;
    }
    if (LinkDead()) {
        DieQuietly();
        return;
    }
    auto self = shared_from_this();
    // Marks the delay as served, so completing during the wait does not leave it pending.
    delayElapsed_ = delay_;
    if (!EnsureStarted(true)) return;
    if (loops_ < 0) {
        // An endless tween has no end: finish the cycle it is in.
        AdvanceTo((completedLoops_ + 1) * duration_, true, completedLoops_ + 1);
    } else {
        AdvanceTo(TotalDuration(), true, loops_);
    }
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();
    if (complete && !parent_) {
        Complete();
        // Completing already kills an auto-kill tween; only one kept alive still needs MarkKilled
        // below.
        if (killed_) return;
    }
    MarkKilled(true);
}

void Tween::MarkKilled(bool callbacks) {
    if (killed_) return;
    // Set before OnKilled and the callback, so a Kill made from inside either returns at once and
    // onKill_ runs only once.
    killed_ = true;
    playing_ = false;
    OnKilled();
    if (callbacks && onKill_) onKill_();
}

void Tween::DieQuietly() {
    MarkKilled(false);
}

// --- time ---

void Tween::Update(double dt) {
    if (killed_ || !playing_ || complete_ || parent_) return;
    if (LinkDead()) {
        DieQuietly();
        return;
    }
    auto self = shared_from_this();
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_ - kEps) return;
        // Time beyond the delay goes into the first cycle: with delay 0.5, 0.45 already waited and
        // a step of 0.1, the tween starts 0.05 in.
        dt = delayElapsed_ - delay_;
        delayElapsed_ = delay_;
    }
    AdvanceTo(position_ + dt, true, loops_ < 0 ? INT_MAX : loops_);
}

bool Tween::EnsureStarted(bool fire) {
    if (started_) return true;
    if (LinkDead()) {
        DieQuietly();
        return false;
    }
    // Set before Startup and onStart_, so a nested call from the callback does not start the tween
    // twice.
    started_ = true;
    if (!Startup()) {
        DieQuietly();
        return false;
    }
    if (fire && onStart_) onStart_();
    return !killed_;
}

void Tween::RenderCycle(int cycle, double from, double to, bool fire, bool inclusiveFrom) {
    if (loopType_ == LoopType::Yoyo && (cycle % 2) == 1) {
        // Backward half of a yoyo: the same curve read from the end.
        Render(duration_ - from, duration_ - to, fire, inclusiveFrom);
    } else {
        Render(from, to, fire, inclusiveFrom);
    }
}

// Splits the way to target at cycle ends, so that each cycle is rendered up to its end and gets
// its step callback. With duration 2, 3 loops and target 5 from 0 it renders 0 to 2, 0 to 2 and 0
// to 1, leaving completedLoops_ at 2 and position_ at 5.
void Tween::AdvanceTo(double target, bool fire, int loopLimit) {
    if (!EnsureStarted(fire)) return;
    const double d = duration_;
    bool finished = false;
    while (!killed_) {
        if (cycleBegins_) {
            // The previous cycle ended on an earlier step; the new one really begins now. Rewinding only
            // now lets a frame that lands exactly on a cycle end show the end state.
            cycleBegins_ = false;
            if (loopType_ == LoopType::Restart) {
                RewindCycle();
                if (killed_) return;
            }
        }
        bool inclusive = !renderedOnce_;
        double cycleStart = completedLoops_ * d;
        double from = std::clamp(position_ - cycleStart, 0.0, d);
        double cycleEnd = cycleStart + d;
        bool reachesEnd = target >= cycleEnd - kEps;
        // Never less than from, so a target slightly behind the current position cannot render
        // backwards.
        double to = reachesEnd ? d : std::max(from, target - cycleStart);
        RenderCycle(completedLoops_, from, to, fire, inclusive);
        renderedOnce_ = true;
        if (killed_) return;
        if (!reachesEnd) {
            position_ = std::max(position_, target);
            break;
        }
        completedLoops_++;
        position_ = cycleEnd;
        if (completedLoops_ >= loopLimit) {
            finished = true;
            break;
        }
        if (fire && onStepComplete_) {
            onStepComplete_();
            if (killed_) return;
        }
        cycleBegins_ = true;
        renderedOnce_ = false;
        // Landing on the cycle end stops here with cycleBegins_ set, which leaves the rewind to
        // the next call.
        if (target <= cycleEnd + kEps) break;
        // A zero-length endless tween would cycle forever within one call.
        if (d <= kEps) break;
    }
    if (killed_) return;
    if (fire && onUpdate_) {
        onUpdate_();
        if (killed_) return;
    }
    if (finished) Finish(fire);
}

// complete_ is set before the callbacks, so a Restart inside one shows up as complete_ being false
// again, and the auto-kill is then skipped. Nested tweens are not killed here, because their
// sequence may play them again.
void Tween::Finish(bool fire) {
    complete_ = true;
    if (fire && onStepComplete_) {
        onStepComplete_();
        if (killed_ || !complete_) return;
    }
    if (fire && onComplete_) {
        onComplete_();
        // The callback may have restarted or killed the tween.
        if (killed_ || !complete_) return;
    }
    if (!parent_ && autoKill_) MarkKilled(true);
}

void Tween::SeekTo(double target) {
    if (!started_) return;
    if (LinkDead()) {
        DieQuietly();
        return;
    }
    const double d = duration_;
    const double total = TotalDuration();
    target = std::clamp(target, 0.0, total);
    int cycle = 0;
    double local = 0.0;
    bool atEnd = loops_ >= 0 && target >= total - kEps;
    // The end belongs to the last cycle at its full length; dividing would give the first moment
    // of a cycle past the last.
    if (atEnd) {
        cycle = loops_ - 1;
        local = d;
    } else if (d > kEps) {
        // With duration 2 and target 2.5 this gives cycle 1 and local 0.5, which a yoyo shows at
        // 1.5.
        cycle = static_cast<int>(std::floor(target / d));
        local = target - cycle * d;
    }
    cycleBegins_ = false;
    RenderCycle(cycle, local, local, false, false);
    if (killed_) return;
    position_ = atEnd ? total : target;
    completedLoops_ = atEnd ? loops_ : cycle;
    complete_ = atEnd;
    renderedOnce_ = target > kEps;
}

void Tween::DriveTo(double t, bool fire) {
    if (killed_) return;
    double p = t - delay_;
    // Times within the tolerance of the start count as the start, so that a tween placed at a time a
    // frame lands on starts on that frame however the sums of frame times round.
    if (p < -kEps) {
        // Before its start: a tween played earlier goes back to its start values.
        if (started_ && (position_ > 0.0 || complete_)) SeekTo(0.0);
        if (started_) {
            position_ = 0.0;
            completedLoops_ = 0;
            complete_ = false;
            renderedOnce_ = false;
            cycleBegins_ = false;
        }
        return;
    }
    p = std::max(p, 0.0);
    double total = TotalDuration();
    // Already at the end, so the final callbacks do not run again on later frames of the sequence.
    if (complete_ && p >= total - kEps) return;
    if (!started_ || p >= position_) {
        AdvanceTo(p, fire, loops_ < 0 ? 1 : loops_);
    } else {
        SeekTo(p);
    }
}

}  // namespace engine
