#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/util/Pool.h"
#include "game/util/Spawnable.h"

namespace brimful {

// Hands out short-lived scene objects (drops, line segments, colliders, effects) from one pool per pool
// id, and takes them back: objects are deactivated and reused, never destroyed during play. The main flow
// makes one per loaded level and sets it as the default that the rest of the game uses.
class Spawner {
public:
    using ObjectPool = Pool<engine::Handle<engine::GameObject>>;
    using SpawnListener = std::function<void(engine::GameObject*)>;

    // root: default parent of spawned objects and parent of newly made copies.
    explicit Spawner(engine::Transform* root);
    // A spawner that goes away stops being the default.
    ~Spawner();
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    // The spawner the game uses, or nullptr.
    static Spawner* Default() { return default_; }
    Spawner& SetAsDefault();

    // Registers a pool of copies of prefab under poolId (kept as it is when the id has a pool already).
    // An empty id logs "ID is required for Spawn Info." and adds nothing.
    Spawner& AddPool(std::string_view poolId, const engine::Prefab& prefab);
    // The same, with the template's name as pool id.
    Spawner& AddPool(const engine::Prefab& prefab) { return AddPool(prefab.Name(), prefab); }
    // Sets the listener called after each spawn (replacing an earlier one).
    Spawner& AddSpawnListener(SpawnListener listener);

    // An object of the pool, active, under parent at the world position and rotation; nullptr when no
    // pool has the id.
    engine::GameObject* Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation,
                              engine::Transform* parent);
    // Under root.
    engine::GameObject* Spawn(std::string_view id, engine::Vector3 position, engine::Quaternion rotation);
    // At the origin, unrotated.
    engine::GameObject* Spawn(std::string_view id, engine::Transform* parent);
    // At the origin, unrotated, under root.
    engine::GameObject* Spawn(std::string_view id);
    // Any form, giving the spawned object's component of type T (nullptr when there is none).
    template <class T, class... Args>
    T* Spawn(std::string_view id, Args&&... args) {
        engine::GameObject* go = Spawn(id, std::forward<Args>(args)...);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Puts the object back into the pool of its Spawnable's id (deactivated, left where it is).
    void Unspawn(engine::GameObject* object);
    void Unspawn(Spawnable* spawnable);

    // Destroys every idle object, forgets every pool, and stops being the default.
    void Dispose();

    bool HasPool(std::string_view id) const { return pools_.find(id) != pools_.end(); }
    // The pool of the id, or nullptr.
    const ObjectPool* GetPool(std::string_view id) const;
    // The idle objects of every pool together, and the number of pools (for long plays that check the
    // pools stay bounded).
    size_t IdleCount() const;
    size_t PoolCount() const { return pools_.size(); }

private:
    engine::Transform* Root() const;

    engine::Handle<engine::GameObject> root_;
    std::map<std::string, ObjectPool, std::less<>> pools_;
    SpawnListener onSpawn_;
    static inline Spawner* default_ = nullptr;
};

}  // namespace brimful
