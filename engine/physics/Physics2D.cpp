/*
 * Forwards game code's settings and queries to the PhysicsWorld of the current engine, fetched
 * afresh on each call, so no state is kept here. Queries given a layer mask first turn it into a
 * ContactFilter2D through MaskFilter, then take the same path as those given a filter. The
 * single-result overloads run the span versions on a one-element array.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Reads the trigger setting at the time of the query, so a change applies from the next masked
// query on.
ContactFilter2D Physics2D::MaskFilter(uint32_t layerMask) {
    return ContactFilter2D::Layers(layerMask, PhysicsWorld::Get().queriesHitTriggers);
}

Vector2 Physics2D::Gravity() {
    return PhysicsWorld::Get().Gravity();
}
// A non-finite gravity is logged and refused, leaving the old one in force.
void Physics2D::SetGravity(Vector2 gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}
bool Physics2D::ContinuousPhysics() {
    return PhysicsWorld::Get().ContinuousPhysics();
}
void Physics2D::SetContinuousPhysics(bool on) {
    PhysicsWorld::Get().SetContinuousPhysics(on);
}
bool Physics2D::QueriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().queriesHitTriggers = on;
}
bool Physics2D::QueriesStartInColliders() {
    return PhysicsWorld::Get().queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool on) {
    PhysicsWorld::Get().queriesStartInColliders = on;
}

// Changes both layers' masks, then refilters every registered collider, so each call costs a walk
// over them all. A layer out of range is logged and changes nothing.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b);
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return PhysicsWorld::Get().CollisionMask(layer);
}
// Needed before a query that must see a transform moved since the last step: queries by themselves
// bring in only pending colliders and joints.
void Physics2D::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

int Physics2D::OverlapPoint(Vector2 point, std::span<Collider2D*> results, uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapPoint(point, MaskFilter(layerMask), results);
}
int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Collider2D*> results) {
    return PhysicsWorld::Get().OverlapPoint(point, filter, results);
}
int Physics2D::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results,
                             uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapCircle(point, radius, MaskFilter(layerMask), results);
}
int Physics2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                             std::span<Collider2D*> results) {
    return PhysicsWorld::Get().OverlapCircle(point, radius, filter, results);
}
// size holds full widths, and its signs are dropped. A box too thin for the simulation is tested
// as a point at its centre.
int Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Collider2D*> results,
                          uint32_t layerMask) {
    return PhysicsWorld::Get().OverlapBox(point, size, angle, MaskFilter(layerMask), results);
}
// Leaves out the collider itself and all others on its Rigidbody2D; a null or unregistered
// collider gives 0.
int Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
    return PhysicsWorld::Get().OverlapCollider(collider, filter, results);
}
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask) {
    Collider2D* one[1] = {nullptr};
    return OverlapCircle(point, radius, std::span<Collider2D*>(one), layerMask) > 0 ? one[0] : nullptr;
}

// The direction is normalised, so (3, 4) with distance 10 ends at origin + (6, 8). A zero
// direction can only find colliders holding the origin.
int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance,
                       uint32_t layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, distance, MaskFilter(layerMask), results);
}
int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                       std::span<RaycastHit2D> results, float distance) {
    return PhysicsWorld::Get().Raycast(origin, direction, distance, filter, results);
}
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D one[1];
    // The count can be ignored: a miss leaves the default-constructed hit untouched.
    Raycast(origin, direction, std::span<RaycastHit2D>(one), distance, layerMask);
    return one[0];
}
// A hit's distance is the circle centre's travel: fraction 0.25 of a cast of 10 gives 2.5. A
// negative radius counts as 0.
int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                          float distance, uint32_t layerMask) {
    return PhysicsWorld::Get().CircleCast(origin, radius, direction, distance, MaskFilter(layerMask),
                                          results);
}
int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, const ContactFilter2D& filter,
                          std::span<RaycastHit2D> results, float distance) {
    return PhysicsWorld::Get().CircleCast(origin, radius, direction, distance, filter, results);
}

}  // namespace engine
