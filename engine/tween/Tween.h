#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Sequence;
class Transform;

// One animation over time: a value tween or a sequence. It waits its delay, plays its cycles (loops),
// runs its callbacks and, unless kept alive, is killed when it completes. Top-level tweens are advanced
// by the TweenSystem after Update; tweens placed in a sequence are driven by that sequence instead.
// Tweens are made through Tweens (and held through TweenHandle), never directly.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- options ---
    void SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Waits this long (in the tween's own time) before the first cycle.
    void SetDelay(float seconds);
    // Plays this many cycles; −1 loops without end. Counts below 1 (other than −1) mean one cycle.
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    // false keeps the tween alive after it completes, so that it can be restarted.
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    // true advances the tween by real (unscaled) time, so that it plays under time scale 0.
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    // true makes the end value a change added to the start value read when the tween starts.
    void SetRelative(bool relative) { relative_ = relative; }
    // true reads the duration as a speed in units per second; the duration then follows from the
    // distance to travel when the tween starts. Ignored inside sequences.
    void SetSpeedBased(bool speedBased) { speedBased_ = speedBased; }
    // The identity that target-wide operations (TweenSystem::KillAll and the like) look for.
    void SetTarget(const void* target) { target_ = target; }
    // Links the tween to an engine object: once the object is destroyed the tween dies quietly (no
    // setter, no callback). Passing nullptr removes the link.
    void SetLink(const Object* object);

    void OnStart(Callback fn) { onStart_ = std::move(fn); }
    void OnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
    void OnStepComplete(Callback fn) { onStepComplete_ = std::move(fn); }
    void OnComplete(Callback fn) { onComplete_ = std::move(fn); }
    void OnKill(Callback fn) { onKill_ = std::move(fn); }

    // --- control ---
    // Resumes a paused tween (tweens play as soon as they are made).
    void Play();
    void Pause();
    // Back to the start (values set at once, no callbacks) and playing; includeDelay waits the delay again.
    void Restart(bool includeDelay = true);
    // Jumps to the end, running every callback on the way in time order. An endless tween ends its
    // current cycle. A tween not kept alive is killed afterwards.
    void Complete();
    // Stops the tween for good (OnKill runs); with complete it first jumps to the end.
    void Kill(bool complete = false);

    // --- state ---
    // Not killed.
    bool IsActive() const { return !killed_; }
    // Active, not paused and not completed.
    bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    // Inside a sequence (driven by it).
    bool IsNested() const { return parent_ != nullptr; }
    bool IsUnscaled() const { return unscaled_; }
    const void* Target() const { return target_; }
    float Delay() const { return static_cast<float>(delay_); }
    // One cycle's length (or, with all loops, the whole; infinite for endless loops). Speed-based
    // tweens know theirs only once started.
    float Duration(bool includeLoops = false) const;
    // Time played since the delay ended, over all cycles.
    float Elapsed() const { return static_cast<float>(position_); }
    int CompletedLoops() const { return completedLoops_; }
    int Loops() const { return loops_; }

    // Advances a top-level tween by dt seconds of its own clock (the TweenSystem calls this).
    void Update(double dt);

protected:
    explicit Tween(double duration);

    // Reads what the tween needs when it first plays (start values). false when it cannot play; the
    // tween is then killed quietly.
    virtual bool Startup() { return true; }
    // Shows the state at time `to` of one cycle (0..duration), coming from `from` in the same cycle. fire
    // runs time-placed callbacks; inclusiveFrom also runs those placed exactly at `from`.
    virtual void Render(double from, double to, bool fire, bool inclusiveFrom) = 0;
    // A restarting loop begins a new cycle: go back to the cycle's start without callbacks.
    virtual void RewindCycle() {}
    // The tween was killed.
    virtual void OnKilled() {}
    // Whether the linked object (if any) is gone; a tween that finds it gone dies quietly.
    bool LinkDead() const { return linked_ && (!link_ || !link_->object); }
    void DieQuietly();
    void LogBadTime(const char* what, double value) const;

    double duration_;
    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kDefaultOvershoot;
    bool autoKill_ = true;
    bool unscaled_ = false;
    bool relative_ = false;
    bool speedBased_ = false;
    bool started_ = false;

private:
    friend class Sequence;

    static constexpr double kEps = 1e-6;
    // Starts the tween when it has not started yet; false when it cannot play.
    bool EnsureStarted(bool fire);
    // Plays forward to `target` (time since the delay), through cycle ends, stopping after loopLimit
    // cycles.
    void AdvanceTo(double target, bool fire, int loopLimit);
    // Shows time `target` at once without callbacks (rewinds, backward jumps).
    void SeekTo(double target);
    void RenderCycle(int cycle, double from, double to, bool fire, bool inclusiveFrom);
    void Finish(bool fire);
    void MarkKilled(bool callbacks);
    double TotalDuration() const;
    // The whole length including the delay, as a sequence places it.
    double FullDuration() const;
    // Driven by a sequence: show time t since the sequence placed it (including its delay).
    void DriveTo(double t, bool fire);

    const void* target_ = nullptr;
    std::shared_ptr<LifeToken> link_;
    bool linked_ = false;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    Sequence* parent_ = nullptr;
    bool killed_ = false;
    bool playing_ = true;
    bool complete_ = false;
    // Nothing of the current cycle has been shown yet (its callbacks at time 0 are still due).
    bool renderedOnce_ = false;
    // A restarting cycle ended and the next one has not begun yet.
    bool cycleBegins_ = false;
    double delayElapsed_ = 0.0;
    double position_ = 0.0;
    int completedLoops_ = 0;
};

}  // namespace engine
