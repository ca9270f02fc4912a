#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Evaluate(const GameObject* object) {
    State s;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        groups.clear();
        t->gameObject()->GetComponents(groups);
        for (CanvasGroup* g : groups) {
            // A group counts while it is switched on; on an inactive object nothing below is drawn anyway.
            if (!g->Enabled()) continue;
            s.alpha *= g->alpha_;
            s.interactable = s.interactable && g->interactable_;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine
