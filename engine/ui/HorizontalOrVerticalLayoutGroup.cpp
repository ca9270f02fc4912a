/*
 * Places children along one main axis and treats the other as the cross axis, so rows and columns
 * share the same arithmetic. A first pass settles the sizes and their total, and a second one
 * places the children from the aligned start.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    Rect r = RectTransform::Of(gameObject())->GetRect();
    Padding pad = GetPadding();
    float innerW = std::max(0.0f, r.width - pad.left - pad.right);
    float innerH = std::max(0.0f, r.height - pad.top - pad.bottom);
    bool horizontal = IsHorizontal();
    float innerMain = horizontal ? innerW : innerH;
    float innerCross = horizontal ? innerH : innerW;
    bool controlMain = horizontal ? ChildControlWidth() : ChildControlHeight();
    bool controlCross = horizontal ? ChildControlHeight() : ChildControlWidth();
    int n = static_cast<int>(children.size());
    float spacingTotal = spacing_ * (n - 1);
    // With 320 inside, 3 children and spacing 10, each gets (320 - 20) / 3 = 100. Spacing wider
    // than the room gives 0, never a negative size.
    float shared = std::max(0.0f, (innerMain - spacingTotal) / n);

    std::vector<Vector2> sizes;
    float total = spacingTotal;
    for (RectTransform* c : children) {
        Vector2 s = c->Size();
        // These are references into s, so the assignments below change the size that is stored.
        float& main = horizontal ? s.x : s.y;
        float& cross = horizontal ? s.y : s.x;
        if (controlMain) main = shared;
        if (controlCross) cross = innerCross;
        sizes.push_back(s);
        total += main;
    }
    float fx = AnchorFractionX(ChildAlignment());
    float fy = AnchorFractionY(ChildAlignment());
    float mainFraction = horizontal ? fx : fy;
    float crossFraction = horizontal ? fy : fx;
    // The start depends on the total, which is why all sizes are collected first. Children longer
    // than the room make it negative and stick out by the alignment.
    float pos = (innerMain - total) * mainFraction;
    for (int i = 0; i < n; ++i) {
        Vector2 s = sizes[i];
        float main = horizontal ? s.x : s.y;
        float cross = horizontal ? s.y : s.x;
        float crossPos = (innerCross - cross) * crossFraction;
        float x = pad.left + (horizontal ? pos : crossPos);
        float y = pad.top + (horizontal ? crossPos : pos);
        PlaceChild(children[i], x, y, s);
        pos += main + spacing_;
    }
}

}  // namespace engine
