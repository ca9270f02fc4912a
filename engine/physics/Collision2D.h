#pragma once

#include <array>
#include <span>

#include "engine/math/Vector2.h"
#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

// A collision as delivered to one side. collider, rigidbody and gameObject belong to the other side (the
// one that came in; gameObject is its body's object, or the collider's own without a body);
// otherCollider and otherRigidbody are the receiver's own.
struct Collision2D {
    static constexpr int kMaxContacts = 8;

    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // Velocity of the other side minus the receiver's, taken when the touch began (before the solver
    // pushed them apart); on exit, the current one.
    Vector2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, kMaxContacts> contactBuffer{};

    // The touching points (none on exit).
    std::span<const ContactPoint2D> contacts() const {
        return std::span<const ContactPoint2D>(contactBuffer.data(), static_cast<size_t>(contactCount));
    }
    const ContactPoint2D& GetContact(int index) const { return contactBuffer[static_cast<size_t>(index)]; }
};

}  // namespace engine
