#pragma once

#include "engine/core/Component.h"

namespace engine {

// Settings shared by everything below an object: an alpha that multiplies the colours drawn, whether
// controls below take input, and whether anything below can be hit by the pointer. Groups further up
// combine with it (alphas multiply, the switches must all be on) unless it ignores its parents' groups.
class CanvasGroup : public Component {
public:
    BRIMFUL_COMPONENT(CanvasGroup)

    float Alpha() const { return alpha_; }
    // Sets the alpha, clamped to 0..1 (NaN counts as 0).
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of every enabled group on an object and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Evaluate(const GameObject* object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
