#pragma once

namespace engine {
class Image;
}

namespace brimful {

// What a main tutorial needs of one HUD tool button: whether it is the selected tool, deselecting it, and
// its icon, at which the hand points. The HUD's tool button implements it; the button itself (its
// object, which the tutorial lifts above the darkening) is the component that does.
class TutorialButton {
public:
    virtual ~TutorialButton() = default;

    // Whether the button is the selected tool.
    virtual bool IsEnable() const = 0;
    // Selects or deselects the button (its looks only; nobody is told).
    virtual void SetSelection(bool state) = 0;
    // The tool's icon, or nullptr.
    virtual engine::Image* TutorialIcon() const = 0;
};

}  // namespace brimful
