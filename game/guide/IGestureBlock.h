#pragma once

namespace engine {
class PolygonCollider2D;
class Transform;
}  // namespace engine

namespace brimful {

// What the level guide needs of a block the player works on with the torch or the shovel (a sand or ice
// block). The block component implements it; the guide finds it in the parents of a collider at a
// Gesture step's pivot and makes the block's gesture target from it.
class IGestureBlock {
public:
    virtual ~IGestureBlock() = default;

    // Whether the block's picture has been carved at least once.
    virtual bool IsCarved() const = 0;
    // The object of the block's carvable picture: the gesture target becomes its child, so it stays on
    // the picture wherever the block goes.
    virtual engine::Transform* GestureTargetParent() const = 0;
    // The block's outline collider as it is now; the gesture target copies its paths. nullptr: none.
    virtual const engine::PolygonCollider2D* GestureOutline() const = 0;
};

}  // namespace brimful
