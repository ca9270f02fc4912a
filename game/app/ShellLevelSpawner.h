#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace brimful {

class Spawner;

// The default spawner of the game scene, with the pools the shipped items spawn from (water drops, drawn
// lines and their colliders). The level type's flow makes its own spawner when it comes alive; until the
// main level type has a flow of its own ("Flows/main" is a plain Flow), this stands in for that step so
// that pipes and the pencil have pools to take from. It gives way to a spawner that another flow made.
class ShellLevelSpawner : public engine::Component {
public:
    BRIMFUL_COMPONENT(ShellLevelSpawner)

    ShellLevelSpawner();
    ~ShellLevelSpawner() override;

    // The spawner made here, or nullptr.
    Spawner* Get() const { return spawner_.get(); }

    // Makes the spawner, rooted at this object, and the default one.
    void Awake() override;
    // Gives every pooled object back and stops being the default.
    void OnDestroy() override;

private:
    std::unique_ptr<Spawner> spawner_;
};

}  // namespace brimful
