#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace brimful {

// An ink bar with up to three stars that fill in: the panel pops in, the bar runs up to the ink left and
// the earned stars drop into place one after the other.
class PanelInk : public engine::Component {
public:
    BRIMFUL_COMPONENT(PanelInk)

    // The time unit of the animation, in seconds.
    float animationDuration = 0.25f;
    // The star placements and their images, one per star.
    std::vector<engine::Handle<engine::RectTransform>> stars;
    std::vector<engine::Handle<engine::Image>> starsImage;
    engine::Handle<engine::Slider> inkSlider;
    engine::Handle<engine::CanvasGroup> inkSliderCanvasGroup;

    // Plays the animation for the ink share (clamped to 0..1) and the stars earned; returns its sequence,
    // which stays alive after it ends.
    engine::SequenceHandle Show(float inkValue, int totalStar);
    // The sequence's full length in seconds (0 before Show).
    float Duration() const;

    void OnDestroy() override;

private:
    engine::SequenceHandle sequence_;
};

}  // namespace brimful
