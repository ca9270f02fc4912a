/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain, so a parent's move shows in its descendants at once. World
 * setters convert into the parent's space and end in the local setters, which refuse non-finite
 * input and raise version_. Sibling order is the order of the parent's children_ list, while for
 * roots the owning GameObject handles it. SetParent notes the world placement, has the owner
 * relink the object, then rebuilds the local values if asked to.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
Vector3 SafeInverse(Vector3 s) {
    // A flattened axis gets 0 instead of infinity, so scale (2, 0, 1) inverts to (0.5, 0, 1) and
    // results stay free of division by zero.
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else {
        return owner_->RootSiblingIndex();
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootSiblingIndex(index);
        return;
    }
    auto& list = parent_->children_;
    // Removal comes first, so index counts positions among the other siblings. Moving A to 2 in A,
    // B, C leaves B, C, clamps to 0..2 and gives B, C, A.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->Name() == head) {
            if (slash == std::string_view::npos) return c;
            // Siblings may share a name, so a failed match falls through to the next one: "A/B" is
            // still found when only the second A has a B.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform itself, so it counts as its own child. SetParent relies on
    // that to refuse parenting an object to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!Finite(p)) {
        Log::Error("Ignored a non-finite position for " + owner_->Name());
        return;
    }
    localPosition_ = p;
    ++version_;
}

void Transform::SetLocalRotation(Quaternion q) {
    if (!Finite(q)) {
        Log::Error("Ignored a non-finite rotation for " + owner_->Name());
        return;
    }
    // Repeated multiplication lets a quaternion's length drift from 1; normalising on each set
    // keeps that from building up.
    localRotation_ = q.Normalized();
    ++version_;
}

void Transform::SetLocalScale(Vector3 s) {
    if (!Finite(s)) {
        Log::Error("Ignored a non-finite scale for " + owner_->Name());
        return;
    }
    localScale_ = s;
    ++version_;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

Vector3 Transform::LossyScale() const {
    // Multiplies axis by axis and ignores rotation between the levels, so under an unevenly scaled
    // parent a rotated child gets only an approximate world scale.
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// The comparison is exact on purpose of correctness: a nearly plain transform must take the full
// path, or its small rotation or scale would be lost.
bool Transform::MovesOnly() const {
    return localRotation_.x == 0.0f && localRotation_.y == 0.0f && localRotation_.z == 0.0f &&
           localRotation_.w == 1.0f && localScale_.x == 1.0f && localScale_.y == 1.0f &&
           localScale_.z == 1.0f;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Containers (pools, stages) are mostly plain moves; their children are placed through them often.
    Vector3 inParent =
        MovesOnly() ? localPosition_ + p : localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first, then position, rotation and scale.
// Unrotated at (1, 0, 0) with scale 2, the point (3, 0, 0) goes out to (7, 0, 0) and comes back as
// (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (MovesOnly()) return inParent - localPosition_;
    return Vector3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * (inParent - localPosition_));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    // Position is left out, since an offset between two points does not change when both move.
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * inParent);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A loop in the hierarchy would keep the walks up the parent chain from ever ending.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent " + owner_->Name() + " under its own descendant");
        return;
    }
    // Read before Reparent, because all three are computed through the old parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    owner_->Reparent(parent);
    if (worldPositionStays) {
        // These fields are written directly, not through the setters, so version_ is raised once
        // below for the whole change.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (parent_->Rotation().Inverse() * wr).Normalized() : wr;
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        localScale_ = Vector3::Scale(ws, SafeInverse(ps));
    }
    // Raised even when the local values are kept, as the new parent alone can change the world
    // placement.
    ++version_;
    owner_->RefreshActiveInHierarchy();
}

}  // namespace engine
