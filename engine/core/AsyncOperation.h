#pragma once

#include <functional>
#include <memory>

namespace engine {

// A scene load or unload that completes on a later frame.
class AsyncOperation {
public:
    // Whether the operation has finished.
    bool IsDone() const { return done_; }
    // Whether it failed (an unknown scene name); a failed operation is done at once.
    bool Failed() const { return failed_; }
    // Runs when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void()> callback) {
        if (done_) {
            if (callback) callback();
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    // Marks the operation finished and runs its callbacks; called by the engine.
    void Finish(bool failed = false) {
        if (done_) return;
        done_ = true;
        failed_ = failed;
        auto cbs = std::move(callbacks_);
        for (auto& cb : cbs)
            if (cb) cb();
    }

private:
    bool done_ = false;
    bool failed_ = false;
    std::vector<std::function<void()>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
