#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Texture;
}  // namespace engine

namespace brimful {

class SubstanceCollider;

// Lays the water cells of a block out over its picture: one cell per square of substanceColliderSize
// pixels, row-major from the bottom row, the cells of mostly transparent squares generated disabled.
// The grid is made when the block template is built; at play time the generator only hides its picture.
class SubstanceColliderGenerator : public engine::Component {
public:
    BRIMFUL_COMPONENT(SubstanceColliderGenerator)

    // The cells made by the last generation, row-major from the bottom row.
    std::vector<engine::Handle<SubstanceCollider>> substanceColliders;
    // Parent of the cells; its origin sits at the picture's bottom-left corner.
    engine::Handle<engine::GameObject> substanceCollidersContainer;
    // Shows the block's source picture; hidden when the generator starts.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // The cell template cloned for each cell (it must carry a SubstanceCollider).
    engine::Prefab substanceCollider;
    // Cell size in pixels.
    engine::Vector2 substanceColliderSize{32.0f, 32.0f};
    // A cell whose mean alpha is below this is generated disabled.
    float visibilityAlphaThreshold = 0.6f;

    // The texture of the picture that spriteRenderer shows (nullptr without one).
    std::shared_ptr<engine::Texture> Texture() const;

    // Replaces the cells by a fresh grid over the picture. A block without a picture, or whose picture
    // has no visible cell, gets a warning (and no cells, or only disabled ones).
    void GenerateSubstanceColliders();
    // Destroys every cell's object at once.
    void DestroyWaterColliders();
    // Hides the source picture.
    void DisableSpriteRenderer();

    void Start() override;
};

}  // namespace brimful
