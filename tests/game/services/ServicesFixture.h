#pragma once

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "game/services/VogController.h"
#include "tests/game/kits/KitFixture.h"

namespace servicestest {

// The kit fixture with a services controller started on it, and a restart: a new process that keeps
// only the data folder.
class ServicesFixture : public kittest::KitFixture {
protected:
    explicit ServicesFixture(double frameSeconds = 0.02)
        : KitFixture(frameSeconds), frameSeconds_(frameSeconds) {}

    brimful::VogController* Start() { return brimful::VogController::Instance(); }

    brimful::VogController* Restart() {
        engine_.reset();
        ResetStatics();
        auto clock = std::make_unique<engine::ManualClock>(frameSeconds_);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock));
        return Start();
    }

    double frameSeconds_;
};

}  // namespace servicestest
