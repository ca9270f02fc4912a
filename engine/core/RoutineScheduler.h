#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs the routines of one engine: resumes each at its wait, drops those whose owner died or was
// disabled. Starting and stopping routines from inside a routine is safe.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine, running it at once up to its first wait. owner may be nullptr (an engine-wide
    // routine that stops only when asked).
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;

    // The frame's resume points. BeginFrame opens a new frame: waits for frames or time that begin
    // during it (in Start, FixedUpdate or Update) count from the next frame on, never from this one.
    void BeginFrame() { ++frame_; }
    void AfterUpdate(double deltaTime, double unscaledDeltaTime);
    void AfterFixedStep();
    void EndOfFrame();
    // Frees the frames of finished or stopped routines.
    void Compact();
    // Stops every routine.
    void Clear();

private:
    struct Entry {
        uint64_t id = 0;
        Routine::Handle root;
        std::unique_ptr<RoutineState> state;
        Handle<Component> owner;
        bool hasOwner = false;
        bool stopped = false;
        uint64_t waitFrame = 0;  // the frame in which the current wait began
    };
    void Resume(Entry& e);
    bool Dead(const Entry& e) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    int depth_ = 0;
};

}  // namespace engine
