/*
 * Runs a layout pass on request: the group's own rectangle is applied first, so SetLayout works
 * from a current position. Inactive groups skip the pass.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::LayoutNow() {
    if (!IsActiveAndEnabled()) return;
    RectTransform::Of(gameObject())->Apply();
    SetLayout();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->Children()) {
        GameObject* go = c->gameObject();
        if (!go->ActiveSelf() || go->IsDestroying()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, Vector2 size) const {
    Vector2 pivot = child->Pivot();
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta(size);
    // Turns the corner into a pivot position, negating y because anchored positions grow upwards.
    // A 100 by 40 child at (10, 5) with a centred pivot gets (60, -25).
    child->SetAnchoredPosition({x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
}

}  // namespace engine
