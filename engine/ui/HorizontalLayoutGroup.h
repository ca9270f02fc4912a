#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Places the children in a row from left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    BRIMFUL_COMPONENT(HorizontalLayoutGroup)
    bool IsHorizontal() const override { return true; }
};

}  // namespace engine
