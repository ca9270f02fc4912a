#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/ConvexDecomposer.h"
#include "game/substance/SpriteBoolean.h"

namespace brimful {

// The carvable picture of a sand or ice block: after every mesh rebuild it also rewrites its polygon
// collider from the outline (one path per contour, outer contours and holes, as one even-odd area), so
// that bodies and water collide with the carved shape at once. The collider's convex pieces are merged
// from the mesh's own triangulation, so the outline is triangulated only once per carve.
class DestructibleSprite : public SpriteBoolean {
public:
    BRIMFUL_COMPONENT(DestructibleSprite)

protected:
    void GenerateMesh() override;

private:
    // Reused between carves: the paths and the convex pieces given to the collider.
    std::vector<std::vector<engine::Vector2>> paths_;
    engine::ConvexDecomposer::Result pieces_;
};

}  // namespace brimful
