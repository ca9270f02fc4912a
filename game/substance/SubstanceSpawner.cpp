/*
 * Carries a block from creation to released water. Awake finds its parts and the shared container,
 * Start ties the cells to the block, and Initialize swaps the carvable picture for pixel layers if
 * the level data asks for it, so that data has to be read first. A released cell then calls
 * SpawnSubstance, which draws objects from the default spawner and announces each one. The
 * container is static, so ClearWaters empties it for all blocks at once.
 */
#include "game/substance/SubstanceSpawner.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "game/substance/BasicPaintableLayer.h"
#include "game/substance/ClickAndDestroyOptimized.h"
#include "game/substance/DestructibleSprite.h"
#include "game/substance/PaintableLayerInitializer.h"
#include "game/substance/SubstanceCollider.h"
#include "game/substance/SubstanceColliderGenerator.h"
#include "game/util/Spawnable.h"
#include "game/util/Spawner.h"

namespace brimful {

BRIMFUL_JSON_FIELDS(SubstanceSpawner::Data, substancePerCollider, pixelLayers)

engine::GameObject* SubstanceSpawner::WaterContainer() {
    return waterContainer_.Get();
}

void SubstanceSpawner::ClearWaters() {
    engine::GameObject* container = waterContainer_.Get();
    if (!container) return;
    engine::Transform* t = container->transform();
    Spawner* spawner = Spawner::Default();
    while (t->ChildCount() > 0) {
        engine::GameObject* child = t->GetChild(0)->gameObject();
        // Detached first, so that the loop moves on even for a child no pool takes back.
        child->transform()->SetParent(nullptr);
        // An object goes back only to a pool that the current default spawner has; without a
        // spawner, a Spawnable or that pool it is destroyed.
        auto* spawnable = child->GetComponent<Spawnable>();
        if (spawner && spawnable && spawner->HasPool(spawnable->poolId))
            spawner->Unspawn(spawnable);
        else
            engine::Destroy(child);
    }
}

void SubstanceSpawner::Awake() {
    // The container of an earlier scene dies with it; the first block of a new scene makes another.
    if (!waterContainer_) waterContainer_ = engine::GameObject::Create(std::string(WaterContainerName));
    if (engine::GameObject* part = transformSubstance.Get())
        substanceColliderGenerator = part->GetComponent<SubstanceColliderGenerator>();
    clickAndDestroyOptimized = GetComponentInChildren<brimful::ClickAndDestroyOptimized>(true);
}

void SubstanceSpawner::Initialize() {
    // The flag makes repeated calls harmless after a success, while a failed set-up leaves it
    // false and is tried again on the next call.
    if (data.pixelLayers && !pixelLayersReady_) SetUpPixelLayers();
}

bool SubstanceSpawner::SetUpPixelLayers() {
    auto* initializer = GetComponentInChildren<PaintableLayerInitializer>(true);
    const SubstanceColliderGenerator* generator =
        initializer ? initializer->substanceColliderGenerator.Get() : nullptr;
    // These checks come before the first change, so a refusal leaves the carvable picture active
    // and the brush without its key.
    if (!initializer || !generator || !generator->Texture()) {
        engine::Log::Warning("Substance block " + gameObject()->Name() +
                             (initializer ? " has no picture" : " has no pixel layers") +
                             ": it keeps its carvable picture");
        return false;
    }
    initializer->RegisterTexture();
    // A layer that already has chunks is skipped, so it never gets a second set. Spawning comes
    // before initializer->Initialize() because a layer without chunks has nothing to set up.
    for (BasicPaintableLayer* layer : {initializer->layerCollider.Get(), initializer->layerSprite.Get()})
        if (layer && layer->Chunks().empty()) layer->SpawnChunks();
    initializer->Initialize();
    // Deactivating the whole object stops its renderer and its polygon collider together;
    // otherwise the old outline would still collide where chunks have been erased.
    if (DestructibleSprite* carvable = destructibleSprite.Get()) carvable->gameObject()->SetActive(false);
    if (brimful::ClickAndDestroyOptimized* brush = clickAndDestroyOptimized.Get())
        brush->developerKey = EraseKey;
    pixelLayersReady_ = true;
    return true;
}

void SubstanceSpawner::Start() {
    // Cells learn their block only here. One released earlier, with no block set, would switch its
    // collider off without spawning water.
    substanceColliders.clear();
    for (SubstanceCollider* cell : gameObject()->GetComponentsInChildren<SubstanceCollider>()) {
        cell->substanceSpawner = this;
        substanceColliders.emplace_back(cell);
    }
    // The block's rotation moves onto its substance part alone.
    if (engine::GameObject* part = transformSubstance.Get()) {
        // The angles must be read before the reset on the next line, or the rotation would be
        // lost. A block turned 90° about z ends with its root at 0° and its part at 90°, replacing
        // any local rotation the part had.
        engine::Vector3 euler = transform()->EulerAngles();
        transform()->SetRotation(engine::Quaternion::Identity());
        part->transform()->SetLocalRotation(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
    }
}

void SubstanceSpawner::SpawnSubstance(SubstanceCollider& cell) {
    if (data.substancePerCollider <= 0) return;
    Spawner* spawner = Spawner::Default();
    if (!spawner) return;
    const engine::Vector3 at = cell.transform()->Position();
    engine::GameObject* container = waterContainer_.Get();
    for (int i = 0; i < data.substancePerCollider; ++i) {
        engine::GameObject* water = spawner->Spawn(substanceID, at, engine::Quaternion::Identity(),
                                                   container ? container->transform() : nullptr);
        // One failure ends the loop, so a missing pool logs a single error per cell instead of one
        // per object. The calling cell still disables its collider afterwards.
        if (!water) {
            engine::Log::Error("Substance block " + gameObject()->Name() + ": no pool \"" + substanceID +
                               "\"");
            return;
        }
        onSubstanceSpawned.Invoke(water, *this);
    }
}

void SubstanceSpawner::Deserialize(const std::string& text) {
    if (text.empty()) return;
    engine::JsonValue j;
    std::string why;
    // Text such as "[1]" parses but is not an object; when the parser gives no reason, the message
    // quotes an excerpt of the text instead.
    if (!engine::Json::TryParse(text, j, &why) || !j.is_object())
        throw std::runtime_error("SubstanceSpawner data is not a JSON object: " +
                                 (why.empty() ? engine::Log::Excerpt(text) : why));
    // Reading into a copy keeps data unchanged if FromJson fails and the exception leaves this
    // method.
    Data read = data;
    if (!engine::Json::FromJson(j, read, "SubstanceSpawner"))
        throw std::runtime_error("SubstanceSpawner data cannot be read");
    data = read;
}

std::string SubstanceSpawner::Serialize() {
    // The layers' switch is written only when on, so that blocks without it keep their stored form.
    engine::JsonValue j = engine::Json::ToJson(data);
    // A block with 3 objects per cell and the layers off is stored with substancePerCollider
    // alone.
    if (!data.pixelLayers) j.erase("pixelLayers");
    return engine::Json::Dump(j);
}

}  // namespace brimful
