#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "game/guide/ToolType.h"

namespace engine {
class Transform;
}

namespace brimful {

// What the level guide needs of the gameplay HUD to point at its buttons. The HUD implements it; the guide
// lies below the HUD and knows it only through this.
class GuideHud {
public:
    virtual ~GuideHud() = default;

    // The world position of the built-in tool button of tool (as the HUD canvas places it), or none when
    // the HUD has no such button.
    virtual std::optional<engine::Vector3> ToolButtonPosition(ToolType tool) const = 0;
    // The world position of the object button of the placeable object name, or none.
    virtual std::optional<engine::Vector3> ObjectButtonPosition(const std::string& name) const = 0;
    // The HUD object under which the guide puts its screen hand, so that it is drawn on the HUD canvas.
    virtual engine::Transform* GuideHandParent() const = 0;
};

}  // namespace brimful
