#include "game/water/WaterDropTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/util/Spawnable.h"
#include "game/water/WaterArt.h"
#include "game/water/WaterDrop.h"

namespace brimful {

void WaterDropTemplate::Build(engine::GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer("Water"));
    // The drop first: neighbour queries find it with one look at the object's components.
    auto* drop = root.AddComponent<WaterDrop>();
    drop->minScale = MinScale;
    drop->maxScale = MaxScale;
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    body->SetMass(Mass);
    // Drops slide rather than roll, so a pool comes to rest instead of churning.
    body->SetFreezeRotation(true);
    body->SetDrag(0.05f);
    // Not swept, but kept out of what it meets (see WaterDrop).
    body->SetKeptOut(true);
    auto* circle = root.AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(Radius);
    circle->SetSharedMaterial({Friction, 0.0f});
    auto* sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite->sprite = WaterArt::DropSprite();
    sprite->sortingLayerID = WaterArt::WaterSortingLayer();
    drop->spriteRendererColor = sprite;
    drop->rig2D = body;
    root.AddComponent<Spawnable>()->poolId = std::string(PoolId);
}

}  // namespace brimful
