/*
 * Plays a won star's drop-in and the shine that sweeps over it, as two tween sequences built on
 * first use and replayed afterwards. Both run on unscaled time, so a changed game time scale does
 * not slow them. Show comes first: it reveals the star and, on its first run, puts the shine at
 * the corner where the sweep begins.
 */
#include "game/ui/StarShineUI.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/services/VogController.h"

namespace brimful {

using engine::Ease;
using engine::Tweens;

void StarShineUI::Start() {
    if (engine::CanvasGroup* g = canvasGroupStarFull.Get()) g->SetAlpha(0.0f);
}

void StarShineUI::OnDestroy() {
    // Auto-kill is off for both sequences, so finishing does not end them; they are killed here.
    sequenceShow_.Kill();
    sequenceShine_.Kill();
}

void StarShineUI::Show() {
    // Off first, so that the callback at 0.3 s, as the star reaches full size, switches it on
    // afresh at each replay.
    if (engine::GameObject* c = confetti.Get()) c->SetActive(false);
    transform()->SetLocalScale({2, 2, 1});
    if (engine::CanvasGroup* g = canvasGroupStarFull.Get()) g->SetAlpha(1.0f);
    if (!sequenceShow_) {
        sequenceShow_ = Tweens::Sequence();
        sequenceShow_.SetAutoKill(false).SetUnscaledTime(true).SetTarget(this);
        sequenceShow_.Insert(0.0f, Tweens::Scale(transform(), 1.0f, 0.3f));
        engine::Handle<StarShineUI> self(this);
        sequenceShow_.InsertCallback(0.3f, [self] {
            StarShineUI* s = self.Get();
            if (!s) return;
            if (engine::GameObject* c = s->confetti.Get()) c->SetActive(true);
            if (VogController* vog = VogController::Existing()) vog->TriggerTaptic(2.0f);
        });
        // For a 200 by 200 mask this is (-100, 100), and the sweep ends at (100, -100).
        if (engine::RectTransform* mask = rectTransformShineMask.Get(); mask && rectTransformShine)
            rectTransformShine->SetAnchoredPosition({-0.5f * mask->Size().x, 0.5f * mask->Size().y});
    } else {
        sequenceShow_.Restart();
    }
    if (engine::GameObject* p = particleStarUI.Get()) p->SetActive(true);
    if (AudioManager* audio = AudioManager::Existing(); audio && soundStar) audio->Play(soundStar, false);
}

void StarShineUI::ShowShineAnimation() {
    engine::RectTransform* shine = rectTransformShine.Get();
    engine::RectTransform* mask = rectTransformShineMask.Get();
    if (!shine || !mask) return;
    if (!sequenceShine_) {
        sequenceShine_ = Tweens::Sequence();
        sequenceShine_.SetAutoKill(false).SetUnscaledTime(true).SetTarget(this);
        engine::Handle<engine::RectTransform> h(shine);
        // Worked out once, so a mask resized later keeps the old end point.
        const engine::Vector2 end{0.5f * mask->Size().x, -0.5f * mask->Size().y};
        sequenceShine_.Insert(
            0.25f, Tweens::To<engine::Vector2>([h] { return h ? h->AnchoredPosition() : engine::Vector2{}; },
                                               [h](engine::Vector2 p) {
                                                   if (engine::RectTransform* r = h.Get())
                                                       r->SetAnchoredPosition(p);
                                               },
                                               end, 1.25f)
                       .SetEase(Ease::OutQuint));
        sequenceShine_.Pause();
    }
    sequenceShine_.Restart();
}

}  // namespace brimful
