#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "game/substance/IChunkCollider.h"

namespace engine {
class BoxCollider2D;
}

namespace brimful {

// Gives a chunk one box collider exactly covering it while every one of its pixels is solid, and no
// enabled box collider otherwise. The box collider is kept (disabled) when the chunk stops being solid
// and enabled again when it is solid with the same geometry.
class QuadTreeChunkCollider : public engine::Component, public IChunkCollider {
public:
    BRIMFUL_COMPONENT(QuadTreeChunkCollider)

    // The box collider this builder manages: the one it last added, or, before its first addition, the
    // one already on the object.
    engine::Handle<engine::BoxCollider2D> colls;
    // The rectangles of the last refresh, in world units from the chunk's bottom-left corner.
    std::vector<engine::Rect> rects;
    // Pixels per world unit, taken from the texture source at each refresh.
    float PPU = 200.0f;

    void UpdateColliders(const std::vector<Column>& pixelData, ITextureSource& textureSource) override;
    // The one box stands only for a chunk solid throughout.
    bool FollowsFullSolidityOnly() const override { return true; }

    // Records the block (x, y, sizeX, sizeY) of pixels as a rectangle when it is solid throughout.
    void QuadTreeToRect(const std::vector<Column>& chunk, int x, int y, int sizeX, int sizeY);
};

}  // namespace brimful
