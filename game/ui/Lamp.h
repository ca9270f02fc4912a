#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace brimful {

// One lamp of the spin wheel's ring: an unlit bulb with a lit one over it. Switched on, the lit picture
// shows at once; switched off with animation, it fades out over half a second, so a chase leaves a short
// glowing trail.
class Lamp : public engine::Component {
public:
    BRIMFUL_COMPONENT(Lamp)

    // How long the lit picture takes to fade out when switched off with animation, in seconds.
    static constexpr float FadeOutSeconds = 0.5f;

    // --- set in the scene ---
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Image> imageOn;
    engine::Handle<engine::Image> imageOff;
    // The pictures the two images show; kept with the lamp, not driven by it.
    std::shared_ptr<engine::Sprite> spriteLampOff;
    std::shared_ptr<engine::Sprite> spriteLampOn;

    // Both pictures opaque white again (after a fade or a blink left them see-through).
    void ResetTransparancy();
    // The lit picture shown exactly when state, the unlit one exactly when not.
    void SetLampState(bool state);
    // As SetLampState(state) without animation. With animation, switching on stops any fade and shows
    // the lit picture opaque; switching off fades the lit picture out and then hides it. The unlit
    // picture shows exactly when state is false in every case.
    void SetLampState(bool state, bool isUsingAnimation);
    // Whether the lit picture is showing (also while it fades out).
    bool IsLit() const;

    void OnDestroy() override;
};

}  // namespace brimful
