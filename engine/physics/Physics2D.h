#pragma once

#include <cstdint>
#include <span>

#include "engine/core/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// The static face of the current engine's 2D simulation (PhysicsWorld) for game code: settings, the
// collision matrix and the queries. Queries given a layer mask see trigger colliders when
// QueriesHitTriggers() is on (the default); those given a ContactFilter2D follow the filter.
class Physics2D {
public:
    // Every layer but "Ignore Raycast" (2): what queries see when no mask is given.
    static constexpr uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(2);
    static constexpr uint32_t kAllLayers = LayerMask::kAll;
    // The longest cast; longer (or infinite) distances are cut to it.
    static constexpr float kMaxCastDistance = 1000.0f;

    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    // Sweeps of moving bodies against fixed ones (see PhysicsWorld::SetContinuousPhysics).
    static bool ContinuousPhysics();
    static void SetContinuousPhysics(bool on);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool QueriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    // The collision matrix: colliders on layers a and b pass through each other while ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers that a collider on this layer collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    // Carries transforms moved since the last step into the simulation now.
    static void SyncTransforms();

    // Overlaps, in collider creation order; each returns how many results it wrote.
    static int OverlapPoint(Vector2 point, std::span<Collider2D*> results,
                            uint32_t layerMask = kDefaultRaycastLayers);
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results);
    static int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results,
                             uint32_t layerMask = kDefaultRaycastLayers);
    static int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results);
    static int OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                          uint32_t layerMask = kDefaultRaycastLayers);
    static int OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results);
    // The first collider (in creation order) overlapping the circle, or nullptr.
    static Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask = kDefaultRaycastLayers);

    // Casts, nearest first (ties in creation order); colliders holding the origin come first at distance 0
    // while QueriesStartInColliders() is on.
    static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                       float distance = kMaxCastDistance, uint32_t layerMask = kDefaultRaycastLayers);
    static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance = kMaxCastDistance);
    // The nearest hit of a ray (an empty hit when nothing is hit).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxCastDistance,
                                uint32_t layerMask = kDefaultRaycastLayers);
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                          float distance = kMaxCastDistance, uint32_t layerMask = kDefaultRaycastLayers);
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          std::span<RaycastHit2D> results, float distance = kMaxCastDistance);

private:
    static ContactFilter2D MaskFilter(uint32_t layerMask);
};

}  // namespace engine
