/*
 * Switches a two-picture bulb by enabling and disabling its images. A delayed switch-off is a fade
 * tween that has the lit image as its target, so a later call or the lamp's destruction can find
 * and stop it.
 */
#include "game/ui/Lamp.h"

#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace brimful {

using engine::Color;
using engine::Image;

namespace {

void Show(Image* image, bool shown) {
    if (image) image->SetEnabled(shown);
}

}  // namespace

void Lamp::ResetTransparancy() {
    for (Image* image : {imageOn.Get(), imageOff.Get()})
        if (image) image->SetColor(Color::White());
}

void Lamp::SetLampState(bool state) {
    Show(imageOn.Get(), state);
    Show(imageOff.Get(), !state);
}

void Lamp::SetLampState(bool state, bool isUsingAnimation) {
    Image* on = imageOn.Get();
    Show(imageOff.Get(), !state);
    if (!isUsingAnimation) {
        Show(on, state);
        return;
    }
    if (!on) return;
    // A fade still running would go on lowering the alpha, and its completion would hide a picture
    // that was just switched on.
    engine::Tweens::Kill(on);
    if (state) {
        Show(on, true);
        on->SetColor(Color::White());
        return;
    }
    // These callbacks run in later frames, so they check a handle each time.
    engine::Handle<Image> h(on);
    engine::Tweens::Fade([h] { return h ? h->GetColor() : Color::Clear(); },
                         [h](Color c) {
                             if (Image* i = h.Get()) i->SetColor(c);
                         },
                         0.0f, FadeOutSeconds)
        .SetTarget(on)
        .OnComplete([h] { Show(h.Get(), false); });
}

bool Lamp::IsLit() const {
    const Image* on = imageOn.Get();
    return on && on->Enabled();
}

void Lamp::OnDestroy() {
    if (Image* on = imageOn.Get()) engine::Tweens::Kill(on);
}

}  // namespace brimful
