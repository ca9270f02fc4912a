#pragma once

#include <string_view>

namespace brimful {

class TutorialButton;

// What a main tutorial needs of the gameplay HUD: its tool buttons. The HUD implements it; the guide lies
// below the HUD and knows it only through this.
class TutorialHud {
public:
    virtual ~TutorialHud() = default;

    // The built-in tool button at index of the HUD's button row (the torch is at 1), or nullptr.
    virtual TutorialButton* BuiltInToolButton(int index) const = 0;
    // The object button of the placeable object name, or nullptr.
    virtual TutorialButton* ObjectToolButton(std::string_view name) const = 0;
};

}  // namespace brimful
