#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class RectTransform;

// Inner margins of a layout group, in canvas units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Base of the containers that place their active children (for instance copies of a template made under
// them): padding, where the block of children sits, and the pass itself. Placed children are anchored to
// the container's upper-left corner. The UI system lays out every group on an enabled canvas once per
// frame before input and again before drawing; LayoutNow does it at once.
class LayoutGroup : public Component {
public:
    Padding GetPadding() const { return padding_; }
    void SetPadding(Padding p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a; }

    // Places the children now.
    void LayoutNow();

protected:
    // The children that take part: active ones with a rectangle, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's upper-left corner at (x, y) measured from the container's upper-left corner (y
    // downwards) with the given size.
    void PlaceChild(RectTransform* child, float x, float y, Vector2 size) const;
    virtual void SetLayout() = 0;

private:
    Padding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
