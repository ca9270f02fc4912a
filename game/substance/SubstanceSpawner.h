#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/KeyCode.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/util/Event.h"

namespace engine {
class GameObject;
}

namespace brimful {

class ClickAndDestroyOptimized;
class DestructibleSprite;
class PaintableLayerInitializer;
class SubstanceCollider;
class SubstanceColliderGenerator;

// A sand or ice block: a carvable picture with a collider (destructibleSprite) and a grid of water cells
// over it. Where the tools dig or melt, the flow carves the picture and releases the cells under the
// tool; each released cell spawns data.substancePerCollider objects of the pool substanceID at its centre,
// under the shared "Water Container".
class SubstanceSpawner : public Item, public ISerializableItem {
public:
    BRIMFUL_COMPONENT(SubstanceSpawner)

    // Name of the shared container of all substance water.
    static constexpr std::string_view WaterContainerName = "Water Container";

    // The stored level data.
    struct Data {
        // Water objects spawned by each released cell; 0 or less spawns none.
        int substancePerCollider = 3;
        // Sets up the block's pixel layers when the level is ready: the block is then drawn and
        // collides through their chunks, and the developer erase key works on it. Stored only when on.
        bool pixelLayers = false;
    };
    Data data;

    // --- set by the template ---
    // Pool id of the object spawned for each unit of water.
    std::string substanceID;
    // The block's substance part: the object that carries the grid generator.
    engine::Handle<engine::GameObject> transformSubstance;
    // The carvable picture; read by the flow and the guide.
    engine::Handle<DestructibleSprite> destructibleSprite;

    // --- found when the block is created and starts ---
    engine::Handle<SubstanceColliderGenerator> substanceColliderGenerator;
    // The block's erase brush, found among its descendants (none when it has none).
    engine::Handle<brimful::ClickAndDestroyOptimized> clickAndDestroyOptimized;
    // The block's cells, collected when the block starts.
    std::vector<engine::Handle<SubstanceCollider>> substanceColliders;

    // Raised after each spawned water object is placed, with the object and the block, for whoever
    // prepares pooled water (the pools hand out what was last put back).
    static inline Event<engine::GameObject*, const SubstanceSpawner&> onSubstanceSpawned;

    // The shared container (nullptr until a block has been created in this scene).
    static engine::GameObject* WaterContainer();
    // Gives every object under the shared container back to its pool.
    static void ClearWaters();

    // The developer key that erases with the brush at the pointer on blocks with pixel layers.
    static constexpr engine::KeyCode EraseKey = engine::KeyCode::E;

    // The flow calls it for every block when the level is ready: sets up the pixel layers when
    // data.pixelLayers is on, and does nothing otherwise.
    void Initialize();
    // Spawns and initialises the block's pixel layers from its picture, hides the carvable picture and its
    // outline collider (the chunks draw and collide in their place) and arms the brush's developer key.
    // False, with a warning, for a block without layers or picture; it is then left as it was.
    bool SetUpPixelLayers();
    // Whether SetUpPixelLayers has run with success.
    bool HasPixelLayers() const { return pixelLayersReady_; }
    // Spawns the cell's water at its world position.
    void SpawnSubstance(SubstanceCollider& cell);

    // --- level data ---
    // Reads substancePerCollider unless the text is empty.
    void Deserialize(const std::string& text) override;
    std::string Serialize() override;
    void OnStageReady() override {}
    void OnValidate() override { Item::OnValidate(); }

    void Awake() override;
    void Start() override;

private:
    static inline engine::Handle<engine::GameObject> waterContainer_;
    bool pixelLayersReady_ = false;
};

}  // namespace brimful
