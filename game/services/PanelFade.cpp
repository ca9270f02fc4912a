/*
 * Fades a black overlay by driving a canvas group's alpha from coroutines. Show and Hide each stop
 * the opposite fade, switch the overlay's pointer blocking, and start their own coroutine unless
 * one is already running; the two handles record which fade is live. Both coroutines clear their
 * handle before calling the action, so the action can ask for another fade. Show turns the canvas
 * on and a finished fade-out turns it off, which is why the enabled canvas serves as the test for
 * covering.
 */
#include "game/services/PanelFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace brimful {

void PanelFade::Awake() {
    Singleton<PanelFade>::Awake();
    // A newcomer that lost to the instance is on its way out.
    if (Instance() != this) return;
    EnsureOverlay();
    group_->SetAlpha(1.0f);
}

// Reuses the canvas, group and image it finds and adds only the missing ones, so a template may
// supply just some of them.
void PanelFade::EnsureOverlay() {
    engine::GameObject* go = gameObject();
    canvas_ = go->GetComponentInChildren<engine::Canvas>(true);
    if (!canvas_) {
        // No template: the overlay is made here, on, as a template would have it.
        engine::RectTransform::Of(go);
        go->AddComponent<engine::CanvasScaler>();
        canvas_ = go->AddComponent<engine::Canvas>();
        canvas_->SetSortingOrder(SortingOrder);
        go->AddComponent<engine::GraphicRaycaster>();
    }
    engine::GameObject* host = canvas_->gameObject();
    group_ = host->GetComponent<engine::CanvasGroup>();
    if (!group_) group_ = host->AddComponent<engine::CanvasGroup>();
    image_ = host->GetComponentInChildren<engine::Image>(true);
    if (!image_) {
        engine::RectTransform* rt = engine::RectTransform::CreateObject("Overlay", host->transform());
        // Anchors at opposite corners with zero offsets stretch the image over its whole parent.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
        image_ = rt->gameObject()->AddComponent<engine::Image>();
    }
    image_->SetColor(engine::Color::Black());
}

void PanelFade::Show(std::function<void()> action, int delayInFrames) {
    if (!canvas_) EnsureOverlay();
    if (fadeOut_) {
        StopCoroutine(fadeOut_);
        fadeOut_ = {};
    }
    group_->SetBlocksRaycasts(true);
    image_->SetRaycastTarget(true);
    // Alpha restarts from 0 only when the canvas was off; after a stopped fade-out it goes on from
    // where it stood, so the screen does not jump.
    if (!canvas_->Enabled()) {
        group_->SetAlpha(0.0f);
        canvas_->SetEnabled(true);
    }
    image_->SetColor(engine::Color::Black());
    if (IsFadingIn()) return;
    // A fade with nothing left to do finishes inside StartCoroutine, and its action may already have
    // started the next fade: only a fade still running is kept.
    engine::RoutineHandle h = StartCoroutine(FadeIn(std::move(action), delayInFrames));
    if (engine::Engine::Current().Routines().IsRunning(h)) fadeIn_ = h;
}

void PanelFade::Hide(std::function<void()> action, int delayInFrames) {
    if (!canvas_) EnsureOverlay();
    if (!canvas_->Enabled()) return;
    if (fadeIn_) {
        StopCoroutine(fadeIn_);
        fadeIn_ = {};
    }
    // Set before the check for a running fade-out, so a repeated Hide sends that fade back to full
    // black.
    group_->SetAlpha(1.0f);
    group_->SetBlocksRaycasts(false);
    image_->SetRaycastTarget(false);
    if (IsFadingOut()) return;
    engine::RoutineHandle h = StartCoroutine(FadeOut(std::move(action), delayInFrames));
    if (engine::Engine::Current().Routines().IsRunning(h)) fadeOut_ = h;
}

engine::Routine PanelFade::FadeIn(std::function<void()> action, int delayInFrames) {
    if (delayInFrames > 0) co_await engine::Wait::Frames(delayInFrames);
    // At 60 frames per second each step adds 4 / 60, about 0.067, so a fade from 0 takes about 15
    // frames; the line after the loop settles it at exactly 1.
    while (group_->Alpha() < 1.0f) {
        group_->SetAlpha(group_->Alpha() + FadeSpeed * engine::Time::UnscaledDeltaTime());
        co_await engine::Wait::NextFrame();
    }
    group_->SetAlpha(1.0f);
    // Done before the action, which may well start the next fade.
    fadeIn_ = {};
    if (action) action();
}

engine::Routine PanelFade::FadeOut(std::function<void()> action, int delayInFrames) {
    if (delayInFrames > 0) co_await engine::Wait::Frames(delayInFrames);
    while (group_->Alpha() > 0.0f) {
        group_->SetAlpha(group_->Alpha() - FadeSpeed * engine::Time::UnscaledDeltaTime());
        co_await engine::Wait::NextFrame();
    }
    group_->SetAlpha(0.0f);
    // Off before the action runs, so a Show called from it starts a new fade at alpha 0.
    canvas_->SetEnabled(false);
    fadeOut_ = {};
    if (action) action();
}

bool PanelFade::IsFadingIn() const {
    return fadeIn_ && engine::Engine::Current().Routines().IsRunning(fadeIn_);
}

bool PanelFade::IsFadingOut() const {
    return fadeOut_ && engine::Engine::Current().Routines().IsRunning(fadeOut_);
}

float PanelFade::Alpha() const {
    // Without a group it reports opaque, the state the overlay starts in.
    return group_ ? group_->Alpha() : 1.0f;
}

bool PanelFade::IsCovering() const {
    return canvas_ && canvas_->Enabled();
}

}  // namespace brimful
