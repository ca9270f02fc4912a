#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Placement of a game object: local position, rotation and scale relative to its parent, the parent and
// the children in sibling order. World values are composed through the parents on demand.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // The object this transform places.
    GameObject* gameObject() const { return owner_; }

    // The parent, or nullptr for a scene root.
    Transform* Parent() const { return parent_; }
    // Moves this object under a new parent (nullptr: a root of its scene), keeping its world placement
    // when worldPositionStays is true, else keeping its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by name; "a/b" walks a path. nullptr when none matches.
    Transform* Find(std::string_view path) const;
    // Whether this is other or lies below it.
    bool IsChildOf(const Transform* other) const;
    // The topmost ancestor (this, for a root).
    Transform* Root();

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    // Local Euler angles in degrees.
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    // World scale, composed component-wise (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;
    // Sets position and rotation together.
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    // Moves by a world offset.
    void Translate(Vector3 offset) { SetPosition(Position() + offset); }

    // Local point → world point.
    Vector3 TransformPoint(Vector3 p) const;
    // World point → local point.
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Local direction → world direction (rotation only).
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Rotation().Inverse() * d; }
    // Local vector → world vector (rotation and scale).
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    // The local axes in world space.
    Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
    Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }

    // Counts every change of placement of this transform (not of its parents); readers compare it to
    // notice moves.
    uint32_t Version() const { return version_; }

private:
    // Whether the local placement is a plain move: no rotation, unit scale.
    bool MovesOnly() const;
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
};

}  // namespace engine
