/*
 * Builds one tween sequence from pieces inserted at multiples of animationDuration, called d here.
 * The panel's scale and the bar's alpha start at 0, the bar fills from d to 4d, and the earned
 * stars follow from 4d in steps of half a d. Show replaces the sequence of an earlier call, and
 * the panel keeps the new one so that Duration can read it and OnDestroy can stop it.
 */
#include "game/ui/PanelInk.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace brimful {

using engine::Ease;
using engine::Tweens;

engine::SequenceHandle PanelInk::Show(float inkValue, int totalStar) {
    inkValue = std::clamp(inkValue, 0.0f, 1.0f);
    const float d = animationDuration;
    sequence_.Kill();
    sequence_ = Tweens::Sequence();
    // Without auto-kill the finished sequence stays alive, so Duration still has a tween to read.
    sequence_.SetAutoKill(false).SetUnscaledTime(true).SetTarget(this);
    engine::Slider* slider = inkSlider.Get();
    // The fill tween starts only at d; until then the bar would show its previous value.
    if (slider) slider->SetValue(0.0f);
    sequence_.Insert(
        0.0f, Tweens::Scale(transform(), 1.0f, d).FromValue(engine::Vector3{0, 0, 1}).SetEase(Ease::OutBack));
    if (engine::CanvasGroup* group = inkSliderCanvasGroup.Get()) {
        engine::Handle<engine::CanvasGroup> h(group);
        sequence_.Insert(0.0f, Tweens::To<float>([h] { return h ? h->Alpha() : 0.0f; },
                                                 [h](float a) {
                                                     if (engine::CanvasGroup* g = h.Get()) g->SetAlpha(a);
                                                 },
                                                 1.0f, d * 0.5f)
                                   .FromValue(0.0f));
    }
    if (slider) {
        engine::Handle<engine::Slider> h(slider);
        sequence_.Insert(d, Tweens::To<float>([h] { return h ? h->Value() : 0.0f; },
                                              [h](float v) {
                                                  if (engine::Slider* s = h.Get()) s->SetValue(v);
                                              },
                                              inkValue, 3 * d)
                                .FromValue(0.0f));
    }
    // Every star is reset before unearned ones are skipped, so a repeated Show with fewer stars
    // leaves none over from the last.
    for (size_t i = 0; i < starsImage.size(); ++i) {
        engine::Image* image = starsImage[i].Get();
        engine::RectTransform* place = i < stars.size() ? stars[i].Get() : nullptr;
        if (image) image->SetColor({1, 1, 1, 0});
        if (place) place->transform()->SetLocalScale({2, 2, 1});
        if (static_cast<int>(i) >= totalStar) continue;
        // With d = 0.25 the three stars start at 1.0, 1.125 and 1.25 seconds, and the last one
        // ends at 1.375.
        const float at = 4 * d + d * 0.5f * static_cast<float>(i);
        if (image) {
            engine::Handle<engine::Image> h(image);
            sequence_.Insert(at, Tweens::Fade([h] { return h ? h->GetColor() : engine::Color::Clear(); },
                                              [h](engine::Color c) {
                                                  if (engine::Image* im = h.Get()) im->SetColor(c);
                                              },
                                              1.0f, d * 0.5f)
                                     .FromValue(0.25f));
        }
        if (place)
            sequence_.Insert(at, Tweens::Scale(place->transform(), 1.0f, d * 0.5f).SetEase(Ease::OutBack));
    }
    return sequence_;
}

float PanelInk::Duration() const {
    const engine::Tween* t = sequence_.Get();
    return t ? static_cast<float>(t->Duration()) : 0.0f;
}

void PanelInk::OnDestroy() {
    sequence_.Kill();
}

}  // namespace brimful
