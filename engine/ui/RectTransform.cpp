/*
 * Turns anchors, pivot, size delta and anchored position into the object's local x and y, and
 * folds outside moves of the Transform back in. Most changes run in a fixed order: pull an outside
 * move, change the fields, push the new position, then reapply the children, whose placement
 * depends on this rectangle's size and pivot. Rectangles are computed on demand: GetRect climbs
 * through the parent rectangles until it meets a canvas-driven one or an object whose parent has
 * none.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Takes a separate factor for each axis, which lets the pivot serve directly as the blend between
// the two anchors.
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::CreateObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return Of(go);
}

void RectTransform::Awake() {
    // A new rectangle starts at its anchors (anchoredPosition zero), wherever its Transform was.
    Push();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform()->Parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectLocal() const {
    // Without a parent rectangle (a root, or a plain object between) the parent counts as a point at its
    // origin, so the anchors fall together there.
    RectTransform* p = ParentRect();
    return p ? p->GetRect() : Rect{};
}

// The point in the parent's local space from which anchoredPosition is measured. With a parent 200
// wide and centred (x = -100), anchors 0 and 1 and pivot 0.25, the reference x is -100 + 200 *
// 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 a = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Rect RectTransform::GetRect() const {
    Vector2 size = sizeDelta_;
    if (!drivenByCanvas_) {
        Rect parent = ParentRectLocal();
        // The anchors' span adds to sizeDelta, so a negative delta makes a margin: a parent 300
        // wide, anchors 0 and 1 and a delta of -20 give a width of 280.
        size.x += parent.width * (anchorMax_.x - anchorMin_.x);
        size.y += parent.height * (anchorMax_.y - anchorMin_.y);
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Detects an outside move by comparing the Transform with the position last pushed; before the
// first push there is nothing to compare with. It has to run before the anchors or pivot change,
// or the move would be converted against the wrong reference point.
void RectTransform::PullFromTransform() const {
    if (drivenByCanvas_ || !hasWritten_) return;
    Vector2 local = transform()->LocalPosition().xy();
    if (local == written_) return;
    anchoredPosition_ = local - AnchorReference(ParentRectLocal());
    written_ = local;
}

void RectTransform::Push() {
    if (drivenByCanvas_) return;
    Vector2 target = AnchorReference(ParentRectLocal()) + anchoredPosition_;
    Vector3 local = transform()->LocalPosition();
    // Writes only on a real difference and carries the current z over, since the rectangle governs
    // x and y alone.
    if (local.x != target.x || local.y != target.y)
        transform()->SetLocalPosition({target.x, target.y, local.z});
    written_ = target;
    hasWritten_ = true;
}

// Reaches direct children that have a rectangle. The descent stops at a plain child, so rectangles
// below it are not reapplied from here.
void RectTransform::ApplyChildren() {
    for (Transform* c : transform()->Children())
        if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) rt->Apply(true);
}

void RectTransform::Apply(bool recursive) {
    PullFromTransform();
    Push();
    if (recursive) ApplyChildren();
}

Vector2 RectTransform::AnchoredPosition() const {
    PullFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    PullFromTransform();
    anchorMin_ = v;
    Push();
    ApplyChildren();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    PullFromTransform();
    anchorMax_ = v;
    Push();
    ApplyChildren();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    PullFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    Push();
    ApplyChildren();
}

void RectTransform::SetPivot(Vector2 v) {
    PullFromTransform();
    pivot_ = v;
    Push();
    ApplyChildren();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // No pull is needed because the old offset is overwritten, and no child pass because children
    // depend on this rectangle's size and pivot, not on its position.
    anchoredPosition_ = v;
    Push();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    PullFromTransform();
    sizeDelta_ = v;
    Push();
    ApplyChildren();
}

Vector2 RectTransform::OffsetMin() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner while the upper-right one stays put; OffsetMin does the pull. With
// size 100, pivot 0.5 and position 0, changing the offset from -50 to -30 gives d = 20, size 80
// and position 10, so the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - OffsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    Push();
    ApplyChildren();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - OffsetMax();
    sizeDelta_ += d;
    // The pivot shifts by its own fraction of the growth, which leaves the lower-left corner where
    // it was.
    anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
    Push();
    ApplyChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    PullFromTransform();
    int a = static_cast<int>(axis);
    Rect parent = ParentRectLocal();
    float span = a == 0 ? parent.width : parent.height;
    // Takes off what the anchors already span: for a size of 250 in a parent 300 wide with anchors
    // 0 and 1, sizeDelta becomes -50.
    At(sizeDelta_, a) = size - span * (At(anchorMax_, a) - At(anchorMin_, a));
    Push();
    ApplyChildren();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    PullFromTransform();
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    At(anchorMin_, a) = At(anchorMax_, a) = end ? 1.0f : 0.0f;
    At(sizeDelta_, a) = size;
    float p = At(pivot_, a);
    // Measures from the edge to the pivot, inwards. An inset of 10 with size 100 and pivot 0.5
    // gives 60 from the left edge and -60 from the right one.
    At(anchoredPosition_, a) = end ? -inset - size * (1 - p) : inset + size * p;
    Push();
    ApplyChildren();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const Transform* t = transform();
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y, 0})};
}

// The axis-aligned box around all four corners, so a rotated rectangle reports a larger area than
// it covers.
Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenPosition() const {
    return transform()->Position().xy();
}

Vector2 RectTransform::ScreenPointToLocal(Vector2 screenPoint) const {
    // A screen point has no depth, so it borrows the pivot's world z before going through the
    // inverse transform.
    return transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, transform()->Position().z}).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Rect r = GetRect();
    Vector2 p = ScreenPointToLocal(screenPoint);
    // Closed on every edge: a point on the border between two rectangles hits the upper one of them.
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

}  // namespace engine
