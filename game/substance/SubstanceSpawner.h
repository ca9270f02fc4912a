#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/util/Event.h"

namespace engine {
class GameObject;
}

namespace brimful {

class DestructibleSprite;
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
    // The block's cells, collected when the block starts.
    std::vector<engine::Handle<SubstanceCollider>> substanceColliders;

    // Raised after each spawned water object is placed, with the object and the block, for whoever
    // prepares pooled water (the pools hand out what was last put back).
    static inline Event<engine::GameObject*, const SubstanceSpawner&> onSubstanceSpawned;

    // The shared container (nullptr until a block has been created in this scene).
    static engine::GameObject* WaterContainer();
    // Gives every object under the shared container back to its pool.
    static void ClearWaters();

    // Does nothing; the flow calls it for every block when the level is ready.
    void Initialize() {}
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
};

}  // namespace brimful
