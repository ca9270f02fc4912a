#pragma once

namespace brimful {

// A prop the gameplay flow releases into the simulation two frames after the level is ready (or when a
// placed object is dropped). Until then it keeps the body settings of its template.
class ISimulate {
public:
    virtual ~ISimulate() = default;

    // true releases the body into the simulation; false freezes it.
    virtual void Simulate(bool isSimulate) = 0;
};

}  // namespace brimful
