/*
 * Rebuilds a block's grid of water cells: the old cells go, the picture is divided into cell-sized
 * squares, and a template copy is placed on each and judged by the pixels under it. The list of
 * handles ties the steps together, since a rebuild destroys just the cells it holds. Hiding the
 * renderer leaves its sprite in place, so the texture can still be read afterwards.
 */
#include "game/substance/SubstanceColliderGenerator.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/substance/SubstanceCollider.h"

namespace brimful {

std::shared_ptr<engine::Texture> SubstanceColliderGenerator::Texture() const {
    const engine::SpriteRenderer* sr = spriteRenderer.Get();
    return sr && sr->sprite ? sr->sprite->texture() : nullptr;
}

void SubstanceColliderGenerator::DestroyWaterColliders() {
    for (auto& cell : substanceColliders)
        if (SubstanceCollider* c = cell.Get()) engine::DestroyImmediate(c->gameObject());
    substanceColliders.clear();
}

void SubstanceColliderGenerator::DisableSpriteRenderer() {
    if (engine::SpriteRenderer* sr = spriteRenderer.Get()) sr->SetEnabled(false);
}

void SubstanceColliderGenerator::Start() {
    DisableSpriteRenderer();
}

void SubstanceColliderGenerator::GenerateSubstanceColliders() {
    DestroyWaterColliders();
    const engine::SpriteRenderer* sr = spriteRenderer.Get();
    const std::shared_ptr<engine::Sprite> sprite = sr ? sr->sprite : nullptr;
    engine::GameObject* container = substanceCollidersContainer.Get();
    if (!sprite || !sprite->texture() || !container || !substanceCollider) {
        engine::Log::Warning("Substance block " + gameObject()->Name() +
                             (container && substanceCollider ? " has no picture" : " has no cell template") +
                             ": it gets no water cells");
        return;
    }
    const float w = sprite->rect().width, h = sprite->rect().height, ppu = sprite->pixelsPerUnit();
    const float cw = substanceColliderSize.x, ch = substanceColliderSize.y;
    // Negated comparisons refuse NaN along with zero and negative values, before the divisions
    // below. The old cells are already destroyed at this point.
    if (!(cw > 0.0f) || !(ch > 0.0f) || !(ppu > 0.0f)) {
        engine::Log::Warning("Substance block " + gameObject()->Name() + " has an empty cell size");
        return;
    }
    // A partial square at the right or top edge still gets a cell: 320 pixels at 32 per cell make
    // 10 columns, 330 make 11.
    const int cols = static_cast<int>(std::ceil(w / cw)), rows = static_cast<int>(std::ceil(h / ch));
    // All slots exist from the start, so a skipped cell leaves an empty handle and the index row *
    // cols + col still holds for the others.
    substanceColliders.assign(static_cast<size_t>(cols * rows), {});
    int enabled = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            engine::GameObject* cell = engine::Instantiate(substanceCollider, container->transform());
            if (!cell) continue;
            auto* sc = cell->GetComponent<SubstanceCollider>();
            if (!sc) {
                engine::DestroyImmediate(cell);
                continue;
            }
            // Converts pixels to local units: at 200 pixels per unit a 32-pixel cell spans 0.16,
            // so column 3 is centred at 0.08 + 0.48 = 0.56, with a radius of 0.08.
            const float ux = cw / ppu, uy = ch / ppu;
            cell->transform()->SetLocalPosition(
                {ux * 0.5f + ux * static_cast<float>(col), uy * 0.5f + uy * static_cast<float>(row), 0.0f});
            sc->Initialize({cw, ch}, {static_cast<float>(col), static_cast<float>(row)}, sprite,
                           visibilityAlphaThreshold, ux * 0.5f);
            cell->SetActive(true);
            if (sc->IsEnabled()) ++enabled;
            substanceColliders[static_cast<size_t>(row * cols + col)] = sc;
        }
    }
    if (enabled == 0) {
        // Nothing could ever be released: the block keeps no cells at all.
        DestroyWaterColliders();
        engine::Log::Warning("Substance block " + gameObject()->Name() +
                             ": its picture is fully transparent, so it gets no water cells");
    }
}

}  // namespace brimful
