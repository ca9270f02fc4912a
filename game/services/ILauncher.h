#pragma once

namespace brimful {

// A start-up module the services controller runs once at start-up (after the store is open). The game
// ships none; the list exists for modules that need the store before play.
class ILauncher {
public:
    virtual ~ILauncher() = default;
    // Runs the module; returns when it is done.
    virtual void Launch() = 0;
};

}  // namespace brimful
