#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
enum class WaitKind { None, Frames, Seconds, RealSeconds, EndOfFrame, Until, FixedUpdate };

// Wait state shared by a routine and the routines it awaits: the scheduler reads it to know when to
// resume the innermost one.
struct RoutineState {
    WaitKind kind = WaitKind::None;
    int frames = 0;
    double seconds = 0.0;
    std::function<bool()> until;
    std::coroutine_handle<> leaf;
    bool done = false;
};

// A C++20 coroutine run by the engine's scheduler: started on a component, resumed at its waits, stopped
// with the component's object. A routine may co_await another routine, which then runs to its end first.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.state) p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives the coroutine frame up to a new owner (the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the awaiting one, sharing its wait state.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        if (parent.promise().state) parent.promise().state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine, to stop it or ask whether it still runs. Zero is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The awaitables routines use.
namespace Wait {

struct Awaiter {
    WaitKind kind;
    int frames = 0;
    double seconds = 0.0;
    std::function<bool()> until;

    explicit Awaiter(WaitKind k, int f = 0, double s = 0.0, std::function<bool()> u = {})
        : kind(k), frames(f), seconds(s), until(std::move(u)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineState* s = h.promise().state;
        if (!s) return;
        s->kind = kind;
        s->frames = frames;
        s->seconds = seconds;
        s->until = std::move(until);
        s->leaf = h;
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame, after Update.
inline Awaiter NextFrame() {
    return Awaiter(WaitKind::Frames, 1);
}
// Resumes after n frames (n ≤ 0 is one frame).
inline Awaiter Frames(int n) {
    return Awaiter(WaitKind::Frames, n < 1 ? 1 : n);
}
// Resumes once this much game time has passed (time scale applies; 0 holds it).
inline Awaiter Seconds(double s) {
    return Awaiter(WaitKind::Seconds, 0, s);
}
// Resumes once this much real time has passed, whatever the time scale.
inline Awaiter RealSeconds(double s) {
    return Awaiter(WaitKind::RealSeconds, 0, s);
}
// Resumes at the end of this frame, after rendering.
inline Awaiter EndOfFrame() {
    return Awaiter(WaitKind::EndOfFrame);
}
// Resumes after the next fixed step.
inline Awaiter FixedUpdate() {
    return Awaiter(WaitKind::FixedUpdate);
}
// Resumes on the first frame on which the condition holds (checked after Update each frame).
inline Awaiter Until(std::function<bool()> condition) {
    return Awaiter(WaitKind::Until, 0, 0.0, std::move(condition));
}

}  // namespace Wait

}  // namespace engine
