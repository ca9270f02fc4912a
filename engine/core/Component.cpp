/*
 * Passes a component's switch and routine calls on to the current engine. Without an owner, a
 * component only records its enabled flag and can't start routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) Engine::Current().RefreshComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's state counts here: a disabled component on an active object may still
    // start a routine.
    if (!owner_ || !owner_->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (owner_ ? owner_->Name() : std::string()) + "' is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().Routines().StopAllOf(this);
}

}  // namespace engine
