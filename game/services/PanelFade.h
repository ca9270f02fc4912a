#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/util/Singleton.h"

namespace brimful {

// The screen fader every scene change goes through: a full-screen black overlay on its own canvas, with a
// group alpha. It comes alive opaque, so the first Hide reveals the first screen. Fades run on real time
// (4 alpha units per second: 0.25 s from one end to the other), so a paused game still fades.
class PanelFade : public Singleton<PanelFade> {
public:
    BRIMFUL_COMPONENT(PanelFade)

    // Drawing order of the overlay canvas: above every screen of the game.
    static constexpr int SortingOrder = 1000;
    // Alpha units per second of real time.
    static constexpr float FadeSpeed = 4.0f;

    // Fades to black, then runs action. The overlay catches the pointer at once. A fade-in already
    // running keeps going and this action is dropped; a running fade-out is stopped.
    void Show(std::function<void()> action, int delayInFrames = 0);
    // Fades the overlay out, then switches its canvas off and runs action. Nothing happens (action
    // dropped) when the overlay is already off; a running fade-out keeps going and this action is dropped;
    // a running fade-in is stopped.
    void Hide(std::function<void()> action, int delayInFrames = 0);

    // Whether a fade to black or a fade out is running now.
    bool IsFadingIn() const;
    bool IsFadingOut() const;
    // The overlay's alpha and whether its canvas is on.
    float Alpha() const;
    bool IsCovering() const;

    engine::Canvas* GetCanvas() const { return canvas_.Get(); }

    // The instance finds or makes its overlay and starts opaque.
    void Awake() override;

private:
    // Finds the overlay of the template, or makes one when the object has none.
    void EnsureOverlay();
    engine::Routine FadeIn(std::function<void()> action, int delayInFrames);
    engine::Routine FadeOut(std::function<void()> action, int delayInFrames);

    engine::Handle<engine::Canvas> canvas_;
    engine::Handle<engine::CanvasGroup> group_;
    engine::Handle<engine::Image> image_;
    engine::RoutineHandle fadeIn_;
    engine::RoutineHandle fadeOut_;
};

}  // namespace brimful
