/*
 * Keeps the list of top-level tweens and advances it once per frame. While AfterUpdate walks
 * tweens_, new tweens wait in added_ and nothing is erased; Compact then drops killed and nested
 * tweens and moves the waiting ones in. The target-wide operations work on a copy made by
 * Matching, so callbacks can change the lists while they run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

TweenSystem::~TweenSystem() {
    // The engine is going away: tweens die without touching their (already destroyed) targets.
    tweens_.clear();
    added_.clear();
}

TweenSystem& TweenSystem::Get() {
    return Engine::Current().System<TweenSystem>();
}

TweenSystem* TweenSystem::Find() {
    // Does not create the system, so code that only looks for tweens can call this when no engine
    // is running.
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenSystem::Detach(Tween* tween) {
    // Dropped by the next compaction; until then Update skips it because it is nested.
    auto drop = [&](std::vector<std::shared_ptr<Tween>>& list) {
        // Erasing now would shift the indexes AfterUpdate is walking.
        if (updating_) return;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& t) { return t.get() == tween; }),
                   list.end());
    };
    drop(tweens_);
    drop(added_);
}

void TweenSystem::AfterUpdate() {
    auto& time = Engine::Current().TimeValues();
    updating_ = true;
    // By index: callbacks may add tweens (they go to added_), so the list itself never changes here.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A copy of the pointer, so the tween lives through its own callbacks.
        std::shared_ptr<Tween> t = tweens_[i];
        // Callbacks of a tween earlier in this pass may have killed this one or put it in a
        // sequence.
        if (!t->IsActive() || t->IsNested()) continue;
        t->Update(t->IsUnscaled() ? time.unscaledDeltaTime : time.deltaTime);
    }
    updating_ = false;
    Compact();
}

void TweenSystem::Compact() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](auto& t) { return !t->IsActive() || t->IsNested(); }),
                  tweens_.end());
    for (auto& t : added_)
        if (t->IsActive() && !t->IsNested()) tweens_.push_back(std::move(t));
    added_.clear();
}

std::vector<std::shared_ptr<Tween>> TweenSystem::Matching(const void* target) const {
    std::vector<std::shared_ptr<Tween>> out;
    // Tweens without a target hold nullptr, so a null search would otherwise match all of them.
    if (!target) return out;
    for (const auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested() && t->Target() == target) out.push_back(t);
    return out;
}

int TweenSystem::KillAll(const void* target, bool complete) {
    auto found = Matching(target);
    for (auto& t : found)
        t->Kill(complete);
    // During the update the cleanup is left to AfterUpdate, which compacts once its loop is done.
    if (!updating_) Compact();
    return static_cast<int>(found.size());
}

int TweenSystem::CompleteAll(const void* target) {
    auto found = Matching(target);
    int n = 0;
    for (auto& t : found) {
        // Completing an earlier tween may have killed or completed this one through a callback, so
        // the count is kept by hand and not taken from found.
        if (!t->IsActive() || t->IsComplete()) continue;
        t->Complete();
        ++n;
    }
    if (!updating_) Compact();
    return n;
}

int TweenSystem::PauseAll(const void* target) {
    auto found = Matching(target);
    for (auto& t : found)
        t->Pause();
    // Counts the tweens matched, including those that were already paused.
    return static_cast<int>(found.size());
}

int TweenSystem::PlayAll(const void* target) {
    auto found = Matching(target);
    for (auto& t : found)
        t->Play();
    return static_cast<int>(found.size());
}

int TweenSystem::RestartAll(const void* target) {
    auto found = Matching(target);
    // Restarts with the default argument, so each tween waits its delay again.
    for (auto& t : found)
        t->Restart();
    return static_cast<int>(found.size());
}

int TweenSystem::KillEverything() {
    std::vector<std::shared_ptr<Tween>> all;
    for (const auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested()) all.push_back(t);
    for (auto& t : all)
        t->Kill();
    if (!updating_) Compact();
    return static_cast<int>(all.size());
}

bool TweenSystem::IsTweening(const void* target) const {
    for (auto& t : Matching(target))
        if (t->IsPlaying()) return true;
    return false;
}

// Reads both lists and filters them, because killed or nested tweens can stay listed until the
// next compaction.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

}  // namespace engine
