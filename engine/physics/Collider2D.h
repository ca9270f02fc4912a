#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class ShapeBuilder;

// Base of the 2D collider shapes. A collider belongs to the nearest enabled Rigidbody2D on its object or
// above it; without one it is fixed in place on a static body of its own. Its shapes follow the object's
// transform, lossy scale included (they are rebuilt when the scale or the placement below the body
// changes). The object's layer and the collision matrix decide what it touches; a trigger reports
// overlaps instead of colliding.
class Collider2D : public Component {
public:
    static constexpr std::string_view StaticTypeName() { return "Collider2D"; }
    std::string_view TypeName() const override { return StaticTypeName(); }

    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shift of the shape in the object's own space.
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Mass per area, used when the body computes its mass from its colliders.
    float Density() const { return density_; }
    void SetDensity(float density);
    // Surface properties (friction and bounciness).
    const PhysicsMaterial2D& SharedMaterial() const { return material_; }
    void SetSharedMaterial(PhysicsMaterial2D material);
    float Friction() const { return material_.friction; }
    float Bounciness() const { return material_.bounciness; }

    // The body it belongs to, or nullptr when it is static on its own.
    Rigidbody2D* AttachedRigidbody() const;
    // World box around the shapes (empty at the object's position when there are none).
    Rect Bounds() const;
    // Whether a world point lies inside one of its shapes.
    bool OverlapPoint(Vector2 point) const;
    // The colliders that overlap this one (not itself nor others on the same body) that pass the filter,
    // into results in creation order; returns how many were written.
    int OverlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results);
    // Whether it touches the other collider after the last step.
    bool IsTouching(const Collider2D* other) const;

    // Number of simulation shapes it has now (0 when disabled or degenerate).
    int ShapeCount() const;
    // Creation order, the order overlap queries report in.
    uint64_t CreationIndex() const { return serial_; }

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    // Adds the shapes of this collider, given in its object's space, through the builder.
    virtual void BuildShapes(ShapeBuilder& builder) = 0;
    // Asks for the shapes to be rebuilt before the next step or query.
    void MarkShapeDirty();
    // Logs "<what> on <object>: <text>" as an error and returns false when a value is not finite.
    bool CheckFinite(bool finite, std::string_view what) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ShapeBuilder;
    friend class ContactPairs;

    b2Body* HostBody() const;
    void DestroyFixtures();

    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    Rigidbody2D* body_ = nullptr;  // attached body, or nullptr with staticBody_ in use
    b2Body* staticBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    int listIndex_ = -1;
    bool pending_ = false;   // listed for (re)attachment and rebuild
    bool attached_ = false;  // has a host now
    bool removing_ = false;  // its shapes are being torn down for good
    uint32_t queryMark_ = 0;
    int pairCount_ = 0;  // live entries of the world's pair table that hold it

    bool isTrigger_ = false;
    Vector2 offset_{};
    float density_ = 1.0f;
    PhysicsMaterial2D material_{};

    // The one circle the collider's shapes are when that is all they are (centre in the host's frame
    // and radius, metres): set at each rebuild and cleared with the shapes, so that Bounds, asked of
    // every drop in every step, needs no look at the shapes themselves.
    bool oneCircle_ = false;
    float circleX_ = 0, circleY_ = 0, circleRadius_ = 0;

    // What the shapes were built from.
    int layer_ = 0;
    uint64_t seenPlacement_ = 0;  // versions of the transforms between the collider and its host
    Vector2 seenScale_{1, 1};
};

}  // namespace engine
