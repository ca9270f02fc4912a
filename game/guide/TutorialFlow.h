#pragma once

namespace brimful {

class IMoveable;

// What a main tutorial needs of the level's flow: to hold the player's input while it points at a
// button, and to see which placeable object the player holds. The main flow implements it; the guide
// lies below the flow and knows it only through this.
class TutorialFlow {
public:
    virtual ~TutorialFlow() = default;

    // Whether the flow ignores the pointer, and switching that.
    virtual bool InputDisabled() const = 0;
    virtual void SetInputDisabled(bool disabled) = 0;
    // The placeable object being dragged, or nullptr.
    virtual IMoveable* SelectedMoveable() const = 0;
};

}  // namespace brimful
