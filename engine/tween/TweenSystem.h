#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

// Owns and advances every top-level tween of the running engine, once per frame after Update (by
// scaled delta time, or real delta time for tweens set to unscaled time). Making, killing or completing
// tweens from inside tween callbacks is safe: tweens made during the update start advancing on the next
// frame, killed ones are dropped after it. Made on first use through Get().
class TweenSystem : public EngineSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    // The current engine's tween system, made on first use.
    static TweenSystem& Get();
    // The current engine's tween system if one exists (and an engine is running), else nullptr.
    static TweenSystem* Find();

    void AfterUpdate() override;

    // Takes a new top-level tween into the update.
    void Add(std::shared_ptr<Tween> tween);
    // Stops updating a tween that a sequence now drives.
    void Detach(Tween* tween);

    // Kills every top-level tween of the target (completing each first when complete is true); returns
    // how many were killed. Tweens inside sequences belong to their sequence and are left alone.
    int KillAll(const void* target, bool complete = false);
    // Completes every top-level tween of the target; returns how many.
    int CompleteAll(const void* target);
    // Pauses or resumes every top-level tween of the target; returns how many.
    int PauseAll(const void* target);
    int PlayAll(const void* target);
    // Restarts every top-level tween of the target; returns how many.
    int RestartAll(const void* target);
    // Kills every tween.
    int KillEverything();
    // Whether the target has a top-level tween that is playing.
    bool IsTweening(const void* target) const;
    // Live top-level tweens (kept-alive completed ones included).
    int ActiveCount() const;

private:
    std::vector<std::shared_ptr<Tween>> Matching(const void* target) const;
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    // Made while the update runs; they join after it.
    std::vector<std::shared_ptr<Tween>> added_;
    bool updating_ = false;
};

}  // namespace engine
