#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children one after the other in a row (horizontal) or a column (vertical, top down) with a
// spacing between them. Children keep their own sizes unless the group controls a size: a controlled
// size along the row shares the free length equally, across the row it fills the inner height (or width).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height) {
        controlWidth_ = width;
        controlHeight_ = height;
    }
    // Whether children follow each other horizontally.
    virtual bool IsHorizontal() const = 0;

protected:
    void SetLayout() override;

private:
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

}  // namespace engine
