#include "game/level/Stage.h"

#include <clocale>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeNames.h"
#include "game/level/LevelLimits.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelWriter.h"

namespace brimful {
namespace {

// The number format of the current culture with "." as decimal separator. Digit grouping is dropped
// too: a group separator that is itself "." would make numbers ambiguous.
class DotDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return '.'; }
    std::string do_grouping() const override { return ""; }
};

// An item as errors name it: its template and, when it has one, its id, each quoted short.
std::string ItemName(const LevelRecord& r) {
    std::string name = engine::Log::Excerpt(r.templateName);
    if (!r.id.empty()) name += " \"" + engine::Log::Excerpt(r.id) + "\"";
    return name;
}

}  // namespace

Stage::InstantiateFn Stage::FromResources(std::string folder) {
    return [folder = std::move(folder)](const std::string& name, engine::Transform* parent) -> Item* {
        engine::GameObject* go = engine::Instantiate(folder + name, parent);
        return go ? go->GetComponent<Item>() : nullptr;
    };
}

void Stage::Initialize(Flow* flow) {
    flow_ = flow;
    if (flow) flow->OnInitialized();
}

void Stage::ApplyCustomCulture() {
    if (!customCulture_) {
        normalCulture_ = std::locale();
        customCulture_ = std::locale(*normalCulture_, new DotDecimal);
    }
    std::locale::global(*customCulture_);
    // The C library's number functions (printf, strtod) follow their own setting.
    std::setlocale(LC_NUMERIC, "C");
}

bool Stage::Deserialize(std::span<const uint8_t> bytes, const InstantiateFn& instantiate) {
    ApplyCustomCulture();
    LevelRecord record;
    // A level of too many items is refused before any is made: a file of millions of records stops at
    // once, and a crowd of items in one spot never reaches the simulation. Malformed records are left to
    // the reading below, which names them in the usual way.
    for (LevelReader count(bytes); count.Next(record);) {
        if (count.RecordCount() > LevelLimits::MaxItems) {
            engine::Log::Error("Cannot load the level: record " + std::to_string(count.RecordCount()) + " (" +
                               ItemName(record) + ") is one more than the " +
                               std::to_string(LevelLimits::MaxItems) + " items a level may hold");
            return false;
        }
    }
    LevelReader reader(bytes);
    while (reader.Next(record)) {
        Item* item = nullptr;
        std::string error = TrySpawn(record, instantiate, item);
        if (!error.empty()) {
            engine::Log::Error("Cannot load the level: record " + std::to_string(reader.RecordCount()) +
                               ": " + error);
            return false;
        }
    }
    if (reader.Failed()) {
        engine::Log::Error("Cannot load the level: " + reader.Error());
        return false;
    }
    if (Flow* flow = flow_.Get()) flow->OnDeserialized();
    return true;
}

Item* Stage::SpawnItem(const LevelRecord& record, const InstantiateFn& instantiate) {
    Item* item = nullptr;
    std::string error = TrySpawn(record, instantiate, item);
    if (!error.empty()) {
        engine::Log::Error("Cannot spawn an item: " + error);
        return nullptr;
    }
    return item;
}

std::string Stage::TrySpawn(const LevelRecord& r, const InstantiateFn& instantiate, Item*& out) {
    out = nullptr;
    if (std::string refused = LevelLimits::CheckPlacement(r.position, r.scale); !refused.empty())
        return ItemName(r) + ": " + refused;
    Item* item = instantiate ? instantiate(r.templateName, transform()) : nullptr;
    if (!item) return "the template " + engine::Log::Excerpt(r.templateName) + " gives no item";
    engine::Handle<Item> alive(item);
    engine::GameObject* go = item->gameObject();
    go->SetName(r.templateName);
    item->id_ = r.id;
    engine::Transform* t = go->transform();
    if (t->Parent() != transform()) t->SetParent(transform(), false);
    t->SetLocalPosition(r.position);
    t->SetLocalRotation(r.rotation);
    t->SetLocalScale(r.scale);

    for (const auto& [key, data] : r.components) {
        engine::Component* c = go->GetComponentByTypeName(key);
        if (!c) continue;  // the template does not have it: nothing to fill in
        auto* s = dynamic_cast<ISerializableItem*>(c);
        if (!s) return "the component " + key + " of " + ItemName(r) + " keeps no data";
        try {
            s->SetStage(this);
            s->Deserialize(data);
            s->OnValidate();
            if (isReady_) s->OnStageReady();
        } catch (const std::exception& e) {
            // The reason may quote the data; a short excerpt of it is enough to find the fault.
            return "the component " + key + " of " + ItemName(r) +
                   " cannot read its data: " + engine::Log::Excerpt(e.what(), 300);
        }
        // A component may destroy its own item while reading; nothing more can be done with it then.
        if (!alive) return "the item " + ItemName(r) + " was destroyed while reading its data";
    }
    if (!r.id.empty()) itemDict_[r.id] = item;
    if (Flow* flow = flow_.Get()) flow->OnItemSpawned(item);
    out = item;
    return "";
}

void Stage::Ready() {
    isReady_ = true;
    if (Flow* flow = flow_.Get()) flow->OnReady();
    // Children may be added or removed while they react; walk a snapshot of handles.
    std::vector<engine::Handle<engine::GameObject>> children;
    for (engine::Transform* child : transform()->Children())
        children.emplace_back(child->gameObject());
    for (auto& child : children) {
        if (!child) continue;
        serializableItemList_.clear();
        child->GetComponents(serializableItemList_);
        for (ISerializableItem* s : serializableItemList_)
            s->OnStageReady();
    }
    serializableItemList_.clear();
}

Item* Stage::FindItemByID(const std::string& id) const {
    auto it = itemDict_.find(id);
    return it == itemDict_.end() ? nullptr : it->second.Get();
}

std::vector<LevelRecord> Stage::CollectRecords() {
    ApplyCustomCulture();
    std::vector<LevelRecord> records;
    std::vector<Item*> items;
    gameObject()->GetComponentsInChildren(items, false);
    for (Item* item : items) {
        if (item->gameObject() == gameObject()) continue;  // the stage's own object is no item of the level
        item->OnValidate();
        engine::GameObject* go = item->gameObject();
        const engine::Transform* t = go->transform();
        LevelRecord r;
        r.templateName = go->Name();
        r.id = item->Id();
        r.position = t->LocalPosition();
        r.rotation = t->LocalRotation();
        r.scale = t->LocalScale();
        serializableItemList_.clear();
        go->GetComponents(serializableItemList_);
        for (ISerializableItem* s : serializableItemList_) {
            // Serialize is asked once per component; the text it gives is the one stored.
            std::string data = s->Serialize();
            if (data.empty()) continue;
            auto* c = dynamic_cast<engine::Component*>(s);
            r.components.emplace_back(engine::TypeNames::Qualify(c->TypeName()), std::move(data));
        }
        serializableItemList_.clear();
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<uint8_t> Stage::Serialize() {
    return LevelWriter::Encode(CollectRecords());
}

void Stage::OnDestroy() {
    if (Flow* flow = flow_.Get()) engine::DestroyImmediate(flow->gameObject());
}

}  // namespace brimful
