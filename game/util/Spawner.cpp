/*
 * Keeps one pool of scene objects per id and moves objects between the pools and the scene. An id
 * must be registered before it can be spawned; the pool then supplies an idle or new copy, which
 * is activated, parented, placed and shown to the listener, in that order. The id written on each
 * copy's Spawnable leads it back to the same pool later. One static pointer names the default
 * spawner, and a spawner clears it only while it is itself the default.
 */
#include "game/util/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace brimful {

using engine::GameObject;
using engine::Handle;

Spawner::Spawner(engine::Transform* root) : root_(root ? root->gameObject() : nullptr) {}

Spawner::~Spawner() {
    // A newer spawner may already have taken over as default; the check leaves that one in place.
    if (default_ == this) default_ = nullptr;
}

Spawner& Spawner::SetAsDefault() {
    default_ = this;
    return *this;
}

engine::Transform* Spawner::Root() const {
    return root_ ? root_->transform() : nullptr;
}

Spawner& Spawner::AddPool(std::string_view poolId, const engine::Prefab& prefab) {
    if (poolId.empty()) {
        engine::Log::Error("ID is required for Spawn Info.");
        return *this;
    }
    if (HasPool(poolId)) return *this;
    std::string id(poolId);
    // The constructor hook keeps this and asks for Root() at each copy, so it needs the spawner at
    // a fixed address; copying is deleted in the class.
    pools_.emplace(id, ObjectPool(
                           [this, id, prefab]() -> Handle<GameObject> {
                               GameObject* copy = engine::Instantiate(prefab, Root());
                               if (!copy) return {};
                               auto* s = copy->GetComponent<Spawnable>();
                               if (!s) s = copy->AddComponent<Spawnable>();
                               // Written even when the template brings its own Spawnable, since a
                               // different id there would send the copy to another pool or to
                               // none.
                               s->poolId = id;
                               return copy;
                           },
                           [](Handle<GameObject>& go) {
                               // Runs inside the pool's Get, so an idle object's OnEnable comes
                               // before Spawn has parented and placed it.
                               if (go && !go->ActiveSelf()) go->SetActive(true);
                           },
                           [](Handle<GameObject>& go) {
                               if (go && go->ActiveSelf()) go->SetActive(false);
                           },
                           [](Handle<GameObject>& go) {
                               if (go) engine::DestroyImmediate(go.Get());
                           }));
    return *this;
}

Spawner& Spawner::AddSpawnListener(SpawnListener listener) {
    onSpawn_ = std::move(listener);
    return *this;
}

GameObject* Spawner::Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation,
                           engine::Transform* parent) {
    auto it = pools_.find(id);
    if (it == pools_.end()) return nullptr;
    ObjectPool& pool = it->second;
    // An idle copy may have been destroyed from outside (with its parent, say): skip it and take the next,
    // or a new one once the bin is empty.
    Handle<GameObject> go = pool.Get();
    // The bound is taken once, after the first Get. With three idle entries all destroyed, the
    // first Get leaves two, the loop drops those, and the line below makes a new copy. With an
    // empty bin the loop is skipped, and a copy that could not be made is tried once more.
    for (size_t tries = pool.Bin().size(); !go && tries > 0; --tries)
        go = pool.Get();
    if (!go) go = pool.Get();
    if (!go) return nullptr;
    go->transform()->SetParent(parent, true);
    // Placed after parenting, because a world position set earlier would be worked out against the
    // old parent.
    go->transform()->SetPositionAndRotation(position, rotation);
    if (onSpawn_) onSpawn_(go.Get());
    return go.Get();
}

GameObject* Spawner::Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation) {
    return Spawn(id, position, rotation, Root());
}

GameObject* Spawner::Spawn(std::string_view id, engine::Transform* parent) {
    return Spawn(id, engine::Vector3{}, engine::Quaternion{}, parent);
}

GameObject* Spawner::Spawn(std::string_view id) {
    return Spawn(id, engine::Vector3{}, engine::Quaternion{}, Root());
}

void Spawner::Unspawn(GameObject* object) {
    if (!object) return;
    auto* s = object->GetComponent<Spawnable>();
    if (!s) {
        engine::Log::Error("Cannot unspawn an object without a Spawnable: " + object->Name());
        return;
    }
    Unspawn(s);
}

void Spawner::Unspawn(Spawnable* spawnable) {
    if (!spawnable) return;
    auto it = pools_.find(spawnable->poolId);
    if (it == pools_.end()) {
        engine::Log::Error("No pool with id: " + spawnable->poolId);
        return;
    }
    it->second.Recycle(Handle<GameObject>(spawnable->gameObject()));
}

// Objects still handed out stay in the scene, but their ids no longer have a pool, so a later
// Unspawn of one logs an error and leaves it active.
void Spawner::Dispose() {
    for (auto& [id, pool] : pools_)
        pool.Dispose();
    pools_.clear();
    if (default_ == this) default_ = nullptr;
}

const Spawner::ObjectPool* Spawner::GetPool(std::string_view id) const {
    auto it = pools_.find(id);
    return it == pools_.end() ? nullptr : &it->second;
}

// Counts bin entries, including those whose object was destroyed from outside, until a Spawn skips
// them.
size_t Spawner::IdleCount() const {
    size_t n = 0;
    for (const auto& [id, pool] : pools_)
        n += pool.Bin().size();
    return n;
}

}  // namespace brimful
