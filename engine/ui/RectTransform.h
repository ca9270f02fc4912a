#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The rectangle of a user-interface object, kept beside its Transform. The rectangle is placed in its
// parent's rectangle by two anchors (fractions of the parent's size), a pivot (fraction of its own size),
// the pivot's offset from the anchors (anchoredPosition) and the size beyond the anchors' span
// (sizeDelta). It drives the object's local x and y; a Transform moved by other code (a tween, a
// follow) is read back into anchoredPosition the next time the rectangle is used.
//
// Units: a canvas's own units, which are screen pixels divided by the canvas's scale factor. World
// positions of objects on a screen-overlay canvas are screen pixels (origin bottom-left, y up).
class RectTransform : public Component {
public:
    BRIMFUL_COMPONENT(RectTransform)

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);
    // A new active object with a RectTransform under parent (nullptr: a scene root).
    static RectTransform* CreateObject(std::string name, Transform* parent = nullptr);

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    // The pivot's offset from the point the anchors give for it, in the parent's units.
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    // Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    // Changes the pivot; the rectangle keeps its size and moves so that the new pivot lands where the
    // anchors and anchoredPosition say.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's offset from
    // the upper-right anchor.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    // Its size (rect width and height).
    Vector2 Size() const { return GetRect().size(); }
    // Sets the size along one axis while keeping the anchors: sizeDelta absorbs the difference.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge at an inset, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The corners in screen pixels (x and y of the world corners: screen-overlay canvases are placed in
    // screen pixels).
    Rect ScreenRect() const;
    // The pivot's position in screen pixels.
    Vector2 ScreenPosition() const;
    // Whether a screen point falls inside the rectangle (through rotation and scale).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's local space (pivot at the origin).
    Vector2 ScreenPointToLocal(Vector2 screenPoint) const;

    // Recomputes the object's local x and y from the rectangle, reading back a move made through the
    // Transform first. With recursive, the children follow.
    void Apply(bool recursive = false);
    // The parent's RectTransform, or nullptr.
    RectTransform* ParentRect() const;

    // Set by a root canvas, which places its own rectangle over the screen.
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
    bool DrivenByCanvas() const { return drivenByCanvas_; }

    void Awake() override;

private:
    Rect ParentRectLocal() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void PullFromTransform() const;
    void Push();
    void ApplyChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    bool drivenByCanvas_ = false;
    // The local x and y written last; a different value in the Transform means someone moved it.
    mutable Vector2 written_{};
    mutable bool hasWritten_ = false;
};

}  // namespace engine
