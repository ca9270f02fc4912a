#pragma once

#include <cstdint>
#include <functional>
#include <locale>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "game/level/Flow.h"
#include "game/level/ISerializableItem.h"
#include "game/level/Item.h"
#include "game/level/LevelRecord.h"

namespace engine {
class Transform;
}

namespace brimful {

// The scene object under which a level's items live. It reads a level file, creates one item per record
// from its template, hands each serializable component its data string, keeps the items by id and tells
// the level type's flow about every step. It can write the same format back from the items under it.
class Stage : public engine::Component {
public:
    BRIMFUL_COMPONENT(Stage)

    // Makes a copy of the template of that name under parent and gives its Item, or nullptr.
    using InstantiateFn = std::function<Item*(const std::string& templateName, engine::Transform* parent)>;

    // An InstantiateFn that copies the template folder + name from the resources (e.g. "Items/").
    static InstantiateFn FromResources(std::string folder);

    // Takes the level type's flow (none allowed) and calls its OnInitialized.
    void Initialize(Flow* flow);
    // Reads a whole level: one item per record in file order, then the flow's OnDeserialized. On
    // malformed data (the data ending inside a record, a string running past the end, a component key
    // repeated in a record, a key naming a component that cannot hold data, an item that cannot be
    // spawned or cannot read its data) the load stops with an error line and false: the items spawned
    // before stay, and OnDeserialized is not called, so the caller must not go on to Ready.
    [[nodiscard]] bool Deserialize(std::span<const uint8_t> bytes, const InstantiateFn& instantiate);
    // Marks the level complete: the flow's OnReady, then OnStageReady of every serializable component of
    // every direct child, in child and component order.
    void Ready();
    // The item of that id (the later one when two share it), or nullptr.
    Item* FindItemByID(const std::string& id) const;
    // Writes every active item under the stage (depth first, in hierarchy order) as level records.
    std::vector<uint8_t> Serialize();
    // The records Serialize writes, before encoding.
    std::vector<LevelRecord> CollectRecords();

    // Spawns one item from a record as a direct child (see Deserialize); logs and gives nullptr when it
    // fails. Items spawned once the stage is ready get OnStageReady at once.
    Item* SpawnItem(const LevelRecord& record, const InstantiateFn& instantiate);

    bool IsReady() const { return isReady_; }
    Flow* GetFlow() const { return flow_.Get(); }

    // Authoring settings, kept for the level tools; the game does not read them.
    std::string editorLevelType;
    engine::Vector3 gridSize{1.0f, 1.0f, 1.0f};

    // Destroys the flow's object with the stage.
    void OnDestroy() override;

private:
    // Makes "." the decimal separator of all number text of the process, from the first load on.
    void ApplyCustomCulture();
    // Spawns and fills one item; gives an error text on failure.
    std::string TrySpawn(const LevelRecord& record, const InstantiateFn& instantiate, Item*& out);

    std::unordered_map<std::string, engine::Handle<Item>> itemDict_;
    std::vector<ISerializableItem*> serializableItemList_;
    bool isReady_ = false;
    engine::Handle<Flow> flow_;
    std::optional<std::locale> normalCulture_;
    std::optional<std::locale> customCulture_;
};

}  // namespace brimful
