#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Places the children in a column from top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    BRIMFUL_COMPONENT(VerticalLayoutGroup)
    bool IsHorizontal() const override { return false; }
};

}  // namespace engine
