/*
 * Keeps a list of started coroutines and resumes each one's innermost routine when its wait is
 * over. Start runs a routine up to its first wait; from then on AfterUpdate, AfterFixedStep and
 * EndOfFrame each pick out the wait kinds they serve. Stopping only marks an entry, and Compact
 * later destroys the frames of dead ones, so a routine may stop itself or others while it runs.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // Ids start at 1, so the zero handle returned here matches no entry.
    if (!routine.Valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->root = routine.Release();
    e->state = std::make_unique<RoutineState>();
    e->root.promise().state = e->state.get();
    e->state->leaf = e->root;
    e->owner = owner;
    e->hasOwner = owner != nullptr;
    Entry* raw = e.get();
    // Listed before the first resume, so code in the routine's opening stretch can already find
    // and stop it.
    entries_.push_back(std::move(e));
    RoutineHandle h{raw->id};
    Resume(*raw);
    return h;
}

void RoutineScheduler::Resume(Entry& e) {
    e.state->kind = WaitKind::None;
    ++depth_;
    e.state->leaf.resume();
    --depth_;
    // Stamped after the resume, because the wait now pending began in this frame.
    e.waitFrame = frame_;
}

bool RoutineScheduler::Dead(const Entry& e) const {
    // hasOwner tells a routine whose owner has died from one started without an owner; both have
    // an empty owner handle.
    return e.stopped || e.state->done || (e.hasOwner && !e.owner);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : entries_)
        if (e->hasOwner && e->owner.Get() == owner) e->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !Dead(*e);
    return false;
}

int RoutineScheduler::Count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](auto& e) { return !Dead(*e); }));
}

void RoutineScheduler::AfterUpdate(double dt, double udt) {
    // Only routines present now are stepped: one started during this pass waits for the next frame.
    size_t n = entries_.size();
    // Resumed code may call Start and make entries_ reallocate, so the pass uses indices; the
    // Entry itself stays put on the heap and e remains valid.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (Dead(e)) continue;
        RoutineState& s = *e.state;
        // Began waiting earlier in this same frame: no frame and no time has passed for it yet.
        bool fresh = e.waitFrame == frame_;
        if (fresh &&
            (s.kind == WaitKind::Frames || s.kind == WaitKind::Seconds || s.kind == WaitKind::RealSeconds))
            continue;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::Frames:
                // A wait of 3 frames begun in frame 10 drops to 2 in frame 11, 1 in frame 12 and 0
                // in frame 13, where it resumes.
                ready = --s.frames <= 0;
                break;
            case WaitKind::Seconds:
                s.seconds -= dt;
                // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about
                // 1.4e-16, which would otherwise cost an extra frame.
                ready = s.seconds <= 1e-9;
                break;
            case WaitKind::RealSeconds:
                s.seconds -= udt;
                ready = s.seconds <= 1e-9;
                break;
            case WaitKind::Until:
                ready = !s.until || s.until();
                break;
            default:
                break;
        }
        // Checked again because the until condition is caller code and may have stopped this
        // routine.
        if (ready && !Dead(e)) Resume(e);
    }
}

void RoutineScheduler::AfterFixedStep() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!Dead(e) && e.state->kind == WaitKind::FixedUpdate) Resume(e);
    }
}

void RoutineScheduler::EndOfFrame() {
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!Dead(e) && e.state->kind == WaitKind::EndOfFrame) Resume(e);
    }
}

void RoutineScheduler::Compact() {
    // Some routine is still executing further up the stack, and destroying a running coroutine's
    // frame is undefined. The marks stay, so a call at depth zero collects the entries.
    if (depth_ > 0) return;
    std::vector<std::unique_ptr<Entry>> dead;
    // The stable form keeps survivors in start order, which is also the order they resume in.
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [&](auto& e) { return !Dead(*e); });
    for (auto d = it; d != entries_.end(); ++d)
        dead.push_back(std::move(*d));
    entries_.erase(it, entries_.end());
    // Destroying a frame may run destructors that start or stop routines; the list is settled by now.
    for (auto& d : dead)
        d->root.destroy();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        e->stopped = true;
    Compact();
}

}  // namespace engine
