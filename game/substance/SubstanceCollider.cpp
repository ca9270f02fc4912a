#include "game/substance/SubstanceCollider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/substance/SubstanceSpawner.h"
#include "game/util/GameLayers.h"

namespace brimful {

int SubstanceCollider::Layer() {
    // Cells are only looked up; nothing should bump into them or report touching them.
    return GameLayers::Named(LayerName, [](int layer) {
        for (int other = 0; other < engine::LayerMask::kCount; ++other)
            engine::Physics2D::IgnoreLayerCollision(layer, other, true);
    });
}

void SubstanceCollider::Awake() {
    if (!collider) collider = GetComponent<engine::CircleCollider2D>();
}

bool SubstanceCollider::IsEnabled() const {
    const engine::CircleCollider2D* c = collider.Get();
    return c && c->Enabled();
}

void SubstanceCollider::SpawnSubstance() {
    if (SubstanceSpawner* spawner = substanceSpawner.Get()) spawner->SpawnSubstance(*this);
    if (engine::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
}

void SubstanceCollider::Setup(SubstanceSpawner* spawner) {
    substanceSpawner = spawner;
}

void SubstanceCollider::Initialize(engine::Vector2 cellSize, engine::Vector2 cellGridPosition,
                                   const std::shared_ptr<engine::Sprite>& sprite, float alphaTreshold,
                                   float radius) {
    size = cellSize;
    gridPosition = cellGridPosition;
    if (!collider) collider = GetComponent<engine::CircleCollider2D>();
    const engine::Texture* texture = sprite ? sprite->texture().get() : nullptr;
    float sum = 0.0f;
    int count = 0;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (texture) {
        const engine::Rect& rect = sprite->rect();
        const int ox = static_cast<int>(rect.x), oy = static_cast<int>(rect.y);
        bool stop = false;
        for (int y = 0; !stop && static_cast<float>(y) < size.y; ++y) {
            const int rowStart = count;
            for (int x = 0; static_cast<float>(x) < size.x; ++x) {
                const int px = static_cast<int>(size.x * gridPosition.x + static_cast<float>(x));
                const int py = static_cast<int>(size.y * gridPosition.y + static_cast<float>(y));
                if (static_cast<float>(px) >= rect.width || static_cast<float>(py) >= rect.height) {
                    // Judged on what was counted before the first outside pixel, over nearly the whole
                    // cell, so a cell reaching past the picture's edge is hardly ever visible.
                    count = rowStart + w * (h - y) - 1;
                    stop = true;
                    break;
                }
                sum += static_cast<float>(texture->GetPixel(ox + px, oy + py).a) / 255.0f;
                ++count;
            }
        }
    }
    engine::CircleCollider2D* c = collider.Get();
    // A cell that counted nothing (0 / 0) is not below the threshold and stays enabled, unless there is
    // no picture at all.
    const bool visible = texture && !(sum / static_cast<float>(count) < alphaTreshold);
    if (c) {
        if (!visible) c->SetEnabled(false);
        c->SetRadius(radius);
    }
}

}  // namespace brimful
